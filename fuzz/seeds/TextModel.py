#!/usr/bin/python3
"""Seeds for the text model fuzz target: a few valid text model files,
written into the folder given as the only argument."""
import seedkit

seedkit.write_seeds({
    "triangle.kmd": "KMDA 1.0\n0\n1\n255 0 0 3  0 0 1 0 2 0\n1\n3  0 0 0  1 0 0  0 1 0\n",
    "quad-normals.kmd": "KMDA 1.1 # with normals\n4 0 0 1 0 1 1 0 1\n1\n0 255 0 4  0 0 1 1 2 2 3 3\n"
                        "1\n4\n0 0 0 0 0 1\n1 0 0 0 0 1\n1 1 0 0 0 1\n0 1 0 0 0 1\n",
    "two-frames.kmd": "KMDA 1.0\n0\n2\n1 2 3 3 0 0 1 0 2 0\n9 8 7 3 2 0 1 0 3 0\n"
                      "2\n4 0 0 0 1 0 0 0 1 0 1 1 1\n4 0 0 1 1 0 1 0 1 1 1 1 2\n",
    "empty.kmd": "KMDA 1.1 0 0 0\n",
})
