#!/usr/bin/python3
"""Seeds for the scene file fuzz target: the INI part of a few scene files
(the target puts the ";KMW" tag in front), written into the folder given as
the only argument. The target's folder holds the model "cube.kmd"."""
import seedkit

seedkit.write_seeds({
    "one-object.txt": "\n[objects]\ncount=1\n1=cube.kmd\n1ta=1\n1tb=2\n",
    "textures-and-objects.txt": "\n[textures]\ncount=2\n1=wood.bmp\n2=cube.kmd\n"
                                "[OBJECTS]\nCOUNT=3\n1=cube.kmd\n2=CUBE.KMD\n3=missing.kmd\n2ta=-1\n",
    "empty.txt": "\n",
})
