"""The command line every generator shares: an optional assets folder to write into."""
import os
import sys


def assets_folder(default):
    """The folder named by the first argument, or `default` when there is none. An
    argument that looks like an option (such as --help) is never taken for a folder:
    the usage is printed instead, so nothing is written under a folder named "--help"."""
    if len(sys.argv) < 2:
        return default
    first = sys.argv[1]
    if first.startswith("-"):
        script = os.path.basename(sys.argv[0])
        print(f"usage: python3 {script} [ASSETS]\n  writes into ASSETS (default: the repository's assets folder)")
        sys.exit(0 if first in ("-h", "--help") else 2)
    return first
