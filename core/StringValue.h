// StringValue: the runtime's one string type.
//
// {data, capacity, length}: a zero-terminated byte buffer owned alone by the
// string, or the shared static empty text when the string never owned one.
// Buffers grow in steps of 512 bytes and never shrink.
#pragma once

#include <cstdint>

extern const char* const SharedEmptyText;

class StringValue {
public:
    StringValue();
    StringValue(const char* text);
    StringValue(const StringValue& other);
    explicit StringValue(int value);
    explicit StringValue(float value);
    explicit StringValue(double value);
    ~StringValue();

    StringValue& operator=(const char* text);
    StringValue& operator=(const StringValue& other);
    StringValue& operator+=(const StringValue& other);
    StringValue& operator+=(const char* text);

    // Numbers appended or assigned as their integer or number text
    // (core/StringOperators.cpp).
    StringValue& operator+=(int value);
    StringValue& operator+=(float value);
    StringValue& operator+=(double value);
    StringValue& operator=(int value);
    StringValue& operator=(float value);
    StringValue& operator=(double value);

    // Drops trailing bytes 0 to 31 (core/StringSearch.cpp).
    StringValue& TrimTrailingControl();
    // Ends the text at position pos inside the owned buffer and recounts
    // the length (core/StringSearch.cpp).
    StringValue& Truncate(int pos);

    // Replaces the buffer by one of exactly strlen(text) + 1 bytes.
    void AssignExact(const char* text);

    const char* CStr() const;
    uint32_t Length() const { return length; }
    uint32_t Capacity() const { return capacity; }

    // Growth step to n: capacity becomes the next multiple of 512 above n
    // unless it is already above n.
    void Reserve(uint32_t n);
    // Growth step to n, then the writable buffer; the caller recounts.
    char* GetBuffer(uint32_t n);
    void RecountLength();

    double ToNumber() const;

    // Byte at position i (0 for an empty string, or outside the buffer).
    int CharAt(uint32_t i) const;
    // Stores the low byte of code at position i inside the owned buffer;
    // positions outside it are ignored.
    void SetCharAt(uint32_t i, int code);

    // Raw access for the runtime's own commands.
    char* Data() { return data; }
    const char* Data() const { return data; }
    // Sets the length after the caller wrote into the buffer; the terminator
    // is written at the new length. Lengths at or past the capacity are ignored.
    void SetLength(uint32_t n);

private:
    friend class StringValueTestAccess;
    void Release();

    char* data;
    uint32_t capacity;
    uint32_t length;
};

// The copy with "A".."Z" turned to "a".."z" (other bytes unchanged).
StringValue LowerCaseCopy(const StringValue& s);
// The copy with "a".."z" turned to "A".."Z".
StringValue UpperCaseCopy(const StringValue& s);
// strcmp of the string's text with text.
int CompareText(const StringValue& s, const char* text);
// First position in text whose byte is in set; null when none.
const char* FindAnyOf(const char* text, const char* set);
// First position in text whose byte is not in set; null when every byte of a
// non-empty text is in set; an empty text gives its own end.
const char* SkipAnyOf(const char* text, const char* set);
