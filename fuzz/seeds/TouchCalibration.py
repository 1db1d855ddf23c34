#!/usr/bin/python3
"""Seeds of TouchCalibrationFuzz: touchscreen calibration files."""
import seedkit

seedkit.write_seeds({
    'default.cal': '6203 0 -1501397 0 -4200 16132680 65536\n',
    'swapped.cal': '-6203 0 21501397 0 4200 -1132680 65536',
    'short.cal': '100 0 5',
    'huge.cal': '99999999999 0 -99999999999 0 2147483647 -2147483648 1',
    'words.cal': '  12abc\t-7 x 0x10 +5 ',
})
