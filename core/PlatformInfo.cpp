/*
 * Answers the platform-information query from a small table of keys. GetPlatformInfo upper-cases
 * the caller's key in place and then tests it in a fixed order: empty, the "GLEXT:" prefix, then
 * exact matches. Three keys go to helpers: the identity falls back from the hardware id to the
 * drive identity to a fixed text, the device model depends on whether the input object has a touch
 * device, and the time text is built from the platform clock in local time. Any other key gives
 * "NO_DATA".
 */
#include "core/PlatformInfo.h"

#include <cstring>
#include <ctime>

#include "core/BatteryLevel.h"
#include "core/DriveIdentity.h"
#include "core/HardwareIdentity.h"
#include "core/Services.h"
#include "core/StringConversion.h"
#include "input_sound/Gp2xInput.h"
#include "platform/Clock.h"

namespace {

// Only the bytes a to z change; every other byte, including those above 127, stays as it is. The
// loop runs to Length(), so bytes after an embedded zero byte are changed too.
void UpperCaseInPlace(StringValue& s) {
    char* text = s.Data();
    for (uint32_t i = 0; i < s.Length(); ++i) {
        if (text[i] >= 'a' && text[i] <= 'z') text[i] = static_cast<char>(text[i] - 'a' + 'A');
    }
}

// The 32-byte buffer starts zeroed, and StringValue(id) reads it as C text.
StringValue HardwareIdentityText() {
    char id[32] = {};
    if (ReadHardwareId(id)) return StringValue(id);
    StringValue drive;
    if (ReadDriveIdentityText(drive)) return drive;
    return StringValue("FA17ED");
}

StringValue DeviceModelText() {
    // Without an input object there is nothing to ask: no touchscreen.
    bool touch = g_input != nullptr && g_input->touchDevice >= 0;
    return StringValue(touch ? "F200" : "F100");
}

// tm_year counts from 1900 and tm_mon from 0. Month and day are appended as plain integers, so
// March 4 gives "3" and "4". Hour, minute and second go through FormatFixed with width 2 and no
// decimals, which pads with a blank: 9 gives " 9".
StringValue LocalTimeText() {
    time_t now = static_cast<time_t>(platform::TimeSeconds());
    tm local = {};
    localtime_r(&now, &local);
    StringValue text(local.tm_year + 1900);
    text += "-";
    text += local.tm_mon + 1;
    text += "-";
    text += local.tm_mday;
    text += " ";
    text += FormatFixed(2, 0, local.tm_hour);
    text += ":";
    text += FormatFixed(2, 0, local.tm_min);
    text += ":";
    text += FormatFixed(2, 0, local.tm_sec);
    return text;
}

}  // namespace

StringValue GetPlatformInfo(StringValue& key) {
    // The comparisons below are case-sensitive and run on the upper-cased text, so "time" and
    // "Time" both match "TIME".
    UpperCaseInPlace(key);
    const char* k = key.CStr();
    if (k[0] == 0) return StringValue("GP2X");
    // This is a prefix test: any key starting with "GLEXT:" answers "0", whatever follows.
    if (std::strncmp(k, "GLEXT:", 6) == 0) return StringValue("0");
    if (std::strcmp(k, "ID") == 0) return HardwareIdentityText();
    if (std::strcmp(k, "DEVICE") == 0) return DeviceModelText();
    if (std::strcmp(k, "TIME") == 0) return LocalTimeText();
    // The level goes through the double constructor, so it reads as number text: 87 gives "87",
    // with no point or decimals.
    if (std::strcmp(k, "BATTERY") == 0) return StringValue(static_cast<double>(GetBatteryLevel()));
    return StringValue("NO_DATA");
}
