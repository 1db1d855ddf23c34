#!/usr/bin/python3
"""Seeds of LineFileFuzz: text files of numbered lines."""
import seedkit

seedkit.write_seeds({
    'three.txt': '\x02one\r\ntwo\r\nthree\r\n',
    'numbers.txt': '\x011\n2.5\n-3e4\n\n.5\n',
    'long_lines.txt': '\x00' + 'L' * 2000 + '\r\nnext\n' + 'x' * 1023 + '\r\n' + 'y' * 1024 + '\nlast',
    'many_lines.txt': ''.join('line%d\n' % i for i in range(300)),
    'tabs.txt': '\x05\t\t\n \x01\ntext\rwith cr\r\n',
    'empty.txt': '',
})
