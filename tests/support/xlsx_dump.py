#!/usr/bin/python3
"""Prints what a test needs to know of an .xlsx file's sheet (the first, or the one numbered
from 0 by the second argument) as JSON, read with openpyxl
(an independent reader), so export tests check the file and not the writer's own idea of it.
With --each, reads the first sheet of every file named after it and prints a JSON list, one
start of the reader for them all."""
import datetime
import json
import sys

import openpyxl


def colour(c):
    if c is None or c.type != "rgb":
        return None
    return c.rgb


def side(s):
    return {"style": s.style, "color": colour(s.color)} if s is not None and s.style else None


def value(v):
    # A day number under a date format reads as a datetime; one below 1 as a time of day.
    if isinstance(v, (datetime.datetime, datetime.date, datetime.time, datetime.timedelta)):
        return {"date": str(v) if isinstance(v, datetime.timedelta) else v.isoformat()}
    return v


def read(path, sheet):
    wb = openpyxl.load_workbook(path)
    ws = wb.worksheets[sheet]
    cells = {}
    for row in ws.iter_rows():
        for c in row:
            if c.value is None and not c.has_style:
                continue
            cells[c.coordinate] = {
                "value": value(c.value),
                "font": {"name": c.font.name, "size": c.font.sz, "bold": bool(c.font.b)},
                "h": c.alignment.horizontal,
                "v": c.alignment.vertical,
                "wrap": bool(c.alignment.wrap_text),
                "shrink": bool(c.alignment.shrink_to_fit),
                "format": c.number_format,
                "borders": {name: side(getattr(c.border, name))
                            for name in ("left", "top", "bottom", "right")},
            }
    margins = ws.page_margins
    out = {
        "sheets": wb.sheetnames,
        "cells": cells,
        "merges": sorted(str(r) for r in ws.merged_cells.ranges),
        "columns": {k: d.width for k, d in ws.column_dimensions.items() if d.customWidth},
        "rows": {str(k): d.height for k, d in ws.row_dimensions.items() if d.height is not None},
        "freeze": ws.freeze_panes,
        "print_titles": ws.print_title_rows,
        "paper": ws.page_setup.paperSize,
        "orientation": ws.page_setup.orientation,
        "margins": {"left": margins.left, "right": margins.right,
                    "top": margins.top, "bottom": margins.bottom},
    }
    return out


if __name__ == "__main__":
    if sys.argv[1] == "--each":
        out = [read(path, 0) for path in sys.argv[2:]]
    else:
        out = read(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 0)
    json.dump(out, sys.stdout, ensure_ascii=False)
