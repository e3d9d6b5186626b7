#!/usr/bin/python3
"""Reads a workbook with the Python readers and prints what they see as JSON:
sheets, their size, every non-empty cell (value, formula where the reader
shows one, fill colour, borders), column widths and row heights.
Usage: read_workbook.py FILE [FILE.csv-from-libreoffice-dir]"""
import json
import sys

path = sys.argv[1]
out = {"sheets": []}
if path.endswith(".xls"):
    import xlrd
    book = xlrd.open_workbook(path, formatting_info=True)
    palette = book.colour_map
    for sheet in book.sheets():
        s = {"name": sheet.name, "rows": sheet.nrows, "cols": sheet.ncols, "cells": {}}
        for r in range(sheet.nrows):
            for c in range(sheet.ncols):
                cell = sheet.cell(r, c)
                xf = book.xf_list[cell.xf_index]
                fill = None
                if xf.background.fill_pattern == 1:
                    rgb = palette.get(xf.background.pattern_colour_index)
                    fill = "%02X%02X%02X" % rgb if rgb else None
                b = xf.border
                borders = "".join(k for k, v in (("L", b.left_line_style), ("R", b.right_line_style),
                                                 ("T", b.top_line_style), ("B", b.bottom_line_style)) if v)
                if cell.ctype == xlrd.XL_CELL_EMPTY and fill is None and not borders:
                    continue
                font = book.font_list[xf.font_index]
                s["cells"][xlrd.cellname(r, c)] = {
                    "value": cell.value if cell.ctype != xlrd.XL_CELL_EMPTY else None,
                    "fill": fill, "borders": borders,
                    "font": font.name, "size": font.height / 20,
                    "numfmt": book.format_map[xf.format_key].format_str,
                }
        s["colwidths"] = {str(c): info.width / 256 for c, info in sheet.colinfo_map.items()}
        s["rowheights"] = {str(r): info.height / 20 for r, info in sheet.rowinfo_map.items()}
        out["sheets"].append(s)
else:
    import openpyxl
    book = openpyxl.load_workbook(path)
    for sheet in book.worksheets:
        s = {"name": sheet.title, "rows": sheet.max_row, "cols": sheet.max_column, "cells": {}}
        for row in sheet.iter_rows():
            for cell in row:
                fill = None
                if cell.fill is not None and cell.fill.fill_type == "solid":
                    fill = str(cell.fill.fgColor.rgb)[-6:]
                b = cell.border
                borders = "".join(k for k, side in (("L", b.left), ("R", b.right), ("T", b.top), ("B", b.bottom))
                                  if side is not None and side.style)
                if cell.value is None and fill is None and not borders:
                    continue
                s["cells"][cell.coordinate] = {
                    "value": cell.value, "fill": fill, "borders": borders,
                    "font": cell.font.name, "size": cell.font.sz, "numfmt": cell.number_format,
                }
        s["colwidths"] = {k: v.width for k, v in sheet.column_dimensions.items() if v.width}
        s["rowheights"] = {str(k): v.height for k, v in sheet.row_dimensions.items() if v.height}
        out["sheets"].append(s)
json.dump(out, sys.stdout)
