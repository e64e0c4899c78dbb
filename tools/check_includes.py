#!/usr/bin/env python3
"""Fails when a source includes a header of a folder above its own.

The order, lowest first (a folder includes only folders below it, and itself):
    engine <- core, config, save <- economy <- services <- meta <- scene, ui <- game <- app
Folders on one step may include each other. core, config and save share one: the clock, settings,
language and number formatting of core read the save store and the tables, while the tables load
through core's asset manager and routines.
Prints every offending file:line and the include, and exits 1 when there is one.
"""

import pathlib
import re
import sys

RANK = {
    "engine": 0,
    "core": 1,
    "config": 1,
    "save": 1,
    "economy": 2,
    "services": 3,
    "meta": 4,
    "scene": 5,
    "ui": 5,
    "game": 6,
    "app": 7,
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    failures = []
    for folder, rank in RANK.items():
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".h", ".hpp", ".cpp", ".c"):
                continue
            for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = match.group(1).split("/", 1)[0]
                if target in RANK and RANK[target] > rank:
                    failures.append(f"{path.relative_to(root)}:{number}: includes \"{match.group(1)}\" "
                                    f"({folder}/ may include only folders below it)")
    for failure in failures:
        print(failure)
    if failures:
        print(f"{len(failures)} upward include(s); the order is engine <- core, config, save <- economy "
              "<- services <- meta <- scene, ui <- game <- app", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
