/*
 * StringValue buffer management, plus case conversion and character-set search helpers. Every
 * constructor starts from the shared static empty text with capacity 0, and each write first calls
 * Reserve. Reserve allocates in 512-byte steps, copies the old text and frees the old buffer only
 * when one was owned. Assignments and appends first check whether the source lies in the string's
 * own buffer, because Reserve may free it. CheckedSum caps every length below 2^31 bytes.
 */
#include "core/StringValue.h"

#include <cstring>
#include <new>

#include "core/NumberText.h"

namespace {
const char kEmptyText[1] = {0};
// A separate text for CStr on zero length, so callers never see leftover bytes of an owned buffer.
const char kZeroLengthText[1] = {0};

// Texts of 2^31 bytes or more cannot be held: the same as an allocation
// failure, which ends the program.
uint32_t CheckedSum(uint32_t a, uint64_t b) {
    // The 64-bit sum keeps a total near 2^32 from wrapping before the check.
    uint64_t sum = uint64_t{a} + b;
    if (sum >= 0x80000000ull) throw std::bad_alloc();
    return static_cast<uint32_t>(sum);
}
}  // namespace

const char* const SharedEmptyText = kEmptyText;

StringValue::StringValue() : data(const_cast<char*>(SharedEmptyText)), capacity(0), length(0) {}

StringValue::StringValue(const char* text) : StringValue() {
    uint32_t n = CheckedSum(0, std::strlen(text));
    // Reserve(n) always leaves capacity above n, so data[n] can take the terminator.
    Reserve(n);
    std::memcpy(data, text, n);
    data[n] = 0;
    length = n;
}

StringValue::StringValue(const StringValue& other) : StringValue() {
    uint32_t n = other.length;
    // The length of the source decides how many bytes are taken, not strlen.
    Reserve(n);
    // strncpy semantics: stop at a zero byte, fill the rest with zeros.
    std::strncpy(data, other.data, n);
    data[n] = 0;
    length = n;
}

StringValue::StringValue(int value) : StringValue() {
    // Reserve(64) gives a 512-byte buffer; the writer's return value becomes the length.
    Reserve(64);
    length = static_cast<uint32_t>(WriteIntegerText(value, data));
}

StringValue::StringValue(float value) : StringValue() {
    Reserve(64);
    length = static_cast<uint32_t>(WriteNumberText(static_cast<double>(value), data));
}

StringValue::StringValue(double value) : StringValue() {
    Reserve(64);
    length = static_cast<uint32_t>(WriteNumberText(value, data));
}

StringValue::~StringValue() {
    Release();
    data = nullptr;
    capacity = 0;
    length = 0;
}

void StringValue::Release() {
    // Capacity 0 marks strings that never owned a buffer.
    if (data != nullptr && data != SharedEmptyText && capacity > 0) delete[] data;
}

void StringValue::Reserve(uint32_t n) {
    if (capacity > n) return;
    // The next multiple of 512 above n: 511 gives 512, 512 gives 1024, 600 gives 1024.
    uint32_t newCapacity = CheckedSum(n & ~511u, 512);
    char* fresh = new char[newCapacity];
    if (data == SharedEmptyText || data == nullptr || capacity == 0) {
        fresh[0] = 0;
    } else {
        // The old text up to and including its first zero byte, bounded by
        // the old buffer; a buffer without one is copied whole (the new one
        // is larger) and terminated.
        const void* end = std::memchr(data, 0, capacity);
        size_t n0 = end ? static_cast<size_t>(static_cast<const char*>(end) - data) : capacity;
        std::memcpy(fresh, data, n0);
        fresh[n0] = 0;
        delete[] data;
    }
    data = fresh;
    capacity = newCapacity;
}

StringValue& StringValue::operator=(const char* text) {
    uint32_t n = CheckedSum(0, std::strlen(text));
    // Reserve may free the buffer that text points into, so such text goes through a copy.
    if (text >= data && text < data + capacity) {
        // The text lies in this string's own buffer: copy it first.
        StringValue copy(text);
        return *this = copy;
    }
    Reserve(n);
    std::memcpy(data, text, n);
    data[n] = 0;
    length = n;
    return *this;
}

StringValue& StringValue::operator=(const StringValue& other) {
    if (&other == this) return *this;
    uint32_t n = other.length;
    Reserve(n);
    std::strncpy(data, other.data, n);
    data[n] = 0;
    length = n;
    return *this;
}

StringValue& StringValue::operator+=(const StringValue& other) {
    uint32_t old = length;
    uint32_t add = other.length;
    uint32_t n = CheckedSum(old, add);
    // strncpy with overlapping source and destination is undefined, so memmove copies the own text
    // and the zero fill is redone by hand.
    if (&other == this) {
        Reserve(n);
        std::memmove(data + old, data, add);
        // strncpy of the own text stops at a zero byte inside it.
        const void* z = std::memchr(data, 0, old);
        if (z) std::memset(data + old + (static_cast<const char*>(z) - data), 0,
                           add - static_cast<size_t>(static_cast<const char*>(z) - data));
    } else {
        Reserve(n);
        std::strncpy(data + old, other.data, add);
    }
    data[n] = 0;
    length = n;
    return *this;
}

StringValue& StringValue::operator+=(const char* text) {
    if (text >= data && text < data + capacity) {
        StringValue copy(text);
        return *this += copy.CStr();
    }
    uint32_t n = CheckedSum(length, std::strlen(text));
    Reserve(n);
    // strcat appends at the first zero byte, which lies at length after the writes above.
    std::strcat(data, text);
    length = n;
    return *this;
}

void StringValue::AssignExact(const char* text) {
    size_t n = std::strlen(text);
    CheckedSum(0, n + 1);
    // The new buffer is filled before Release, so text may lie in the old one. A capacity of
    // exactly n + 1 stays above n, so a later Reserve(n) keeps it.
    char* fresh = new char[n + 1];
    std::memcpy(fresh, text, n + 1);
    Release();
    data = fresh;
    capacity = static_cast<uint32_t>(n + 1);
    length = static_cast<uint32_t>(n);
}

const char* StringValue::CStr() const {
    return length == 0 ? kZeroLengthText : data;
}

char* StringValue::GetBuffer(uint32_t n) {
    Reserve(n);
    return data;
}

void StringValue::RecountLength() {
    if (capacity == 0) {
        length = 0;
        return;
    }
    const void* z = std::memchr(data, 0, capacity);
    // Without a zero byte in the buffer, the length is the whole capacity.
    length = z ? static_cast<uint32_t>(static_cast<const char*>(z) - data) : capacity;
}

double StringValue::ToNumber() const { return TextToNumber(CStr()); }

int StringValue::CharAt(uint32_t i) const {
    if (length == 0 || i >= capacity) return 0;
    return static_cast<unsigned char>(data[i]);
}

void StringValue::SetCharAt(uint32_t i, int code) {
    // Capacity 0 means data is the shared empty text, which must not be written.
    if (capacity == 0 || i >= capacity) return;
    data[i] = static_cast<char>(code & 0xFF);
}

void StringValue::SetLength(uint32_t n) {
    // n below capacity leaves room for the terminator at data[n].
    if (capacity == 0 || n >= capacity) return;
    length = n;
    data[n] = 0;
}

StringValue LowerCaseCopy(const StringValue& s) {
    StringValue copy(s);
    char* p = copy.Data();
    // The loop stops at the first zero byte, and only ASCII letters change.
    for (; *p; ++p)
        if (*p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p - 'A' + 'a');
    return copy;
}

StringValue UpperCaseCopy(const StringValue& s) {
    StringValue copy(s);
    char* p = copy.Data();
    for (; *p; ++p)
        if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
    return copy;
}

// An empty string compares as "" through CStr.
int CompareText(const StringValue& s, const char* text) { return std::strcmp(s.CStr(), text); }

const char* FindAnyOf(const char* text, const char* set) {
    for (const char* p = text; *p; ++p)
        if (std::strchr(set, *p)) return p;
    return nullptr;
}

const char* SkipAnyOf(const char* text, const char* set) {
    // An empty text returns itself, while a non-empty text made only of set bytes gives null.
    if (*text == 0) return text;
    for (const char* p = text; *p; ++p)
        if (!std::strchr(set, *p)) return p;
    return nullptr;
}
