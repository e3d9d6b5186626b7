"""Reads lines "R G B  sRGB-XYZ sRGB-Lab  Adobe-XYZ Adobe-Lab  HSL  HSV" written
by the colour space test and prints, as JSON, the largest difference of each
conversion from skimage (xyz2lab on the same XYZ with the working space's
white; rgb2hsv) and colorsys.rgb_to_hls. Hues are compared on the circle."""
import colorsys
import json
import sys

import numpy as np
from skimage.color import rgb2hsv, xyz2lab

rows = np.loadtxt(sys.argv[1], dtype=np.float64, ndmin=2)
rgb = rows[:, 0:3]
ours = {
    "srgb_xyz": rows[:, 3:6], "srgb_lab": rows[:, 6:9],
    "adobe_xyz": rows[:, 9:12], "adobe_lab": rows[:, 12:15],
    "hsl": rows[:, 15:18], "hsv": rows[:, 18:21],
}


def lab_error(xyz, lab, illuminant):
    # skimage takes XYZ with Y of white 1; ours has Y of white 100. Its "D50"
    # and "D65" whites are the ones the working spaces use.
    theirs = xyz2lab((xyz / 100.0).reshape(-1, 1, 3), illuminant=illuminant, observer="2").reshape(-1, 3)
    return float(np.max(np.abs(theirs - lab)))


def hue_error(a, b):
    d = np.abs(a - b)
    return np.minimum(d, 1.0 - d)


def hsx_error(ours_values, theirs_values):
    hue = hue_error(ours_values[:, 0], theirs_values[:, 0])
    rest = np.abs(ours_values[:, 1:] - theirs_values[:, 1:])
    return float(max(np.max(hue), np.max(rest)))


hsv = rgb2hsv((rgb / 255.0).reshape(-1, 1, 3)).reshape(-1, 3)
hls = np.array([colorsys.rgb_to_hls(*(c / 255.0)) for c in rgb])
hsl = hls[:, [0, 2, 1]]
print(json.dumps({
    "count": int(rows.shape[0]),
    "lab_srgb": lab_error(ours["srgb_xyz"], ours["srgb_lab"], "D50"),
    "lab_adobe": lab_error(ours["adobe_xyz"], ours["adobe_lab"], "D65"),
    "hsl": hsx_error(ours["hsl"], hsl),
    "hsv": hsx_error(ours["hsv"], hsv),
}))
