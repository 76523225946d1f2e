"""Play times as sculpture-balance's --time reads them: "90s", "15m", "1.5h"; a bare number is minutes."""

import math

_SCALES = {"s": 1.0, "m": 60.0, "h": 3600.0}


def parse_duration(value):
    """Seconds, or None when the value is not a play time."""
    if isinstance(value, (int, float)) and not isinstance(value, bool):
        seconds = float(value) * 60.0
    elif isinstance(value, str) and value:
        scale = _SCALES.get(value[-1])
        number = value[:-1] if scale else value
        try:
            seconds = float(number) * (scale or 60.0)
        except ValueError:
            return None
        if number.strip() != number or not number:
            return None
    else:
        return None
    return seconds if math.isfinite(seconds) and seconds >= 0 else None


def clock(seconds):
    """"m:ss" or "h:mm:ss"."""
    if seconds is None:
        return "–"
    s = int(round(max(0.0, seconds)))
    return f"{s // 3600}:{s // 60 % 60:02d}:{s % 60:02d}" if s >= 3600 else f"{s // 60}:{s % 60:02d}"
