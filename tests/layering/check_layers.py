#!/usr/bin/env python3
"""Fails when a source file includes a header of a higher layer, or of another component of its
own layer, or when a part built without the widget library includes a widget header of
platform/ui. Usage: check_layers.py <source root>"""
import pathlib
import re
import sys

# Lowest layer first. A component may include itself and any component of a lower layer.
LAYERS = [
    ["platform"],
    ["data", "resources"],
    ["screen_kit", "reports/engine", "exports"],
    ["maintenance", "admin"],
    ["movements", "reports/accounts", "reports/movement_ledgers"],
    ["shell", "tools"],
]
RANK = {component: rank for rank, layer in enumerate(LAYERS) for component in layer}
# Built without the widget library (the data layer, the report engine's and the reports' page
# models and computations; not their views and screens): of platform/ui they take only the
# message sink, which the platform library itself builds.
WIDGET_FREE = ["data", "reports/engine", "reports/accounts/model", "reports/accounts/pages",
               "reports/accounts/detail_ledgers", "reports/movement_ledgers"]
WITH_WIDGETS = ("/views/", "/screens/")
UI_WITHOUT_WIDGETS = {"platform/ui/message_sink.h"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def component_of(path):
    """The longest listed component that holds path, or None for files outside the layers."""
    best = None
    for component in RANK:
        if path == component or path.startswith(component + "/"):
            if best is None or len(component) > len(best):
                best = component
    return best


def widget_free(path):
    return (any(path.startswith(part + "/") for part in WIDGET_FREE)
            and not any(marker in path for marker in WITH_WIDGETS))


def violations(root):
    for source in sorted(root.rglob("*")):
        if source.suffix not in (".h", ".cpp") or not source.is_file():
            continue
        relative = source.relative_to(root).as_posix()
        own = component_of(relative)
        if own is None:
            continue
        for number, line in enumerate(source.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            if (widget_free(relative) and match.group(1).startswith("platform/ui/")
                    and match.group(1) not in UI_WITHOUT_WIDGETS):
                yield f"{relative}:{number}: widget-free {own} includes {match.group(1)}"
            target = component_of(match.group(1))
            if target is None or target == own:
                continue
            if RANK[target] >= RANK[own]:
                yield f"{relative}:{number}: {own} includes {match.group(1)} ({target})"


def main():
    root = pathlib.Path(sys.argv[1])
    found = list(violations(root))
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} include(s) point upward or sideways or reach widgets; see LAYERS and "
              f"WIDGET_FREE in {__file__}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
