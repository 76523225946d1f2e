"""The rows file: one JSON object a line, one line a run, appended as runs finish.

A sweep stopped half way (Ctrl-C, a lost connection, a killed process) leaves every row it had
finished; the next run of the same sweep with --resume reads them and runs only the points that
have none. A last line cut off in the middle (the process killed while writing it) is dropped
then; any other line that is not a row stops the resume, so that a wrong file is never
written over.
"""

import json
import os


class RowsError(Exception):
    pass


def read(path):
    """The rows of the file (none when it is missing), and the length of its whole lines."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except FileNotFoundError:
        return [], 0
    except OSError as e:
        raise RowsError(f"cannot read the rows file {path}: {e.strerror}") from None
    rows, good = [], 0
    lines = data.split(b"\n")
    for number, line in enumerate(lines, 1):
        last = number == len(lines)
        if not line.strip():
            if not last:
                good += len(line) + 1
            continue
        try:
            row = json.loads(line)
            if not isinstance(row, dict) or not isinstance(row.get("id"), str):
                raise ValueError
        except ValueError:
            if last:
                break  # cut off while it was written: the run is done again
            raise RowsError(f"{path}, line {number}: not a row of a sweep; the file is left as it is") from None
        if last:
            # A whole row without its line end: keep it, and end the line before appending.
            rows.append(row)
            good += len(line)
            break
        rows.append(row)
        good += len(line) + 1
    return rows, good


class Writer:
    """Appends rows, each flushed to the disk as it comes, so that a stop loses none."""

    def __init__(self, path, keep_bytes):
        self.path = path
        folder = os.path.dirname(os.path.abspath(path))
        os.makedirs(folder, exist_ok=True)
        self._file = open(path, "ab")
        # Drop a line cut off in the middle; end a whole last line that lost its line end.
        self._file.truncate(keep_bytes)
        if keep_bytes:
            with open(path, "rb") as f:
                f.seek(keep_bytes - 1)
                if f.read(1) != b"\n":
                    self._file.write(b"\n")

    def write(self, row):
        self._file.write(json.dumps(row, separators=(",", ":")).encode() + b"\n")
        self._file.flush()
        os.fsync(self._file.fileno())

    def close(self):
        self._file.close()
