// The battery charge in percent, from the handheld's battery devices.
#pragma once

// "/dev/batt" when it opens: raw level above 745 is 100, 678 or below is 0,
// in between (raw - 678) * 100 / 67 in single precision, truncated.
// Otherwise the state of "/dev/mmsp2adc": 0 -> 100, 1 -> 67, 2 -> 33,
// anything else (or no device) -> 0.
int GetBatteryLevel();
