#!/usr/bin/python3
"""Turns the usage report of `claude -p /usage` (standard input) into the quota
snapshot that Glimmerpod reads (standard output, one JSON object).

Exit status 0 only when a complete snapshot was printed. Anything that is not a
usage report prints nothing on standard output and exits 1, so the probe's
pipeline keeps the previous snapshot.

Only modules of a minimal Python installation are used (no json, no zoneinfo):
time zones go through the C library with TZ, and the output is written by hand.
"""

import os
import re
import sys
import time

MAX_INPUT = 1 << 20
ZONEINFO = "/usr/share/zoneinfo"

ANSI = re.compile(r"\x1b\[[0-?]*[ -/]*[@-~]|\x1b\][^\x07\x1b]*(?:\x07|\x1b\\)|\x1b[@-Z\\-_]")
SESSION_HEAD = re.compile(r"^current\s+session\b", re.I)
WEEK_HEAD = re.compile(r"^current\s+week\b\s*(?:\(([^)]*)\))?", re.I)
PERCENT = re.compile(r"(\d{1,3}(?:\.\d+)?)\s*%\s*(used|left|remaining)?", re.I)
RESETS = re.compile(r"^resets?\b[:\s]*(.*)$", re.I)
ZONE_SUFFIX = re.compile(r"\(([^()]*)\)\s*$")
ZONE_NAME = re.compile(r"^[A-Za-z0-9_+\-]+(?:/[A-Za-z0-9_+\-]+)*$")
MONTHS = ["jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"]
CLOCK = re.compile(
    r"^(?:(?P<mon>[A-Za-z]{3,9})\.?\s+(?P<day>\d{1,2})(?:st|nd|rd|th)?,?\s*)?"
    r"(?:at\s+)?(?:(?P<h>\d{1,2})(?::(?P<m>\d{2}))?\s*(?P<ap>[ap]\.?m\.?)?)?$",
    re.I)
ISO = re.compile(r"^(\d{4})-(\d{2})-(\d{2})[T ](\d{2}):(\d{2})(?::(\d{2}))?(?:\.\d+)?(Z|[+-]\d{2}:?\d{2})?$")
RELATIVE = re.compile(r"^in\s+(.*)$", re.I)
RELATIVE_PART = re.compile(r"(\d+)\s*(d|day|days|h|hr|hrs|hour|hours|m|min|mins|minute|minutes)\b", re.I)
UNIT_SECONDS = {"d": 86400, "h": 3600, "m": 60}


def clean_lines(text):
    text = ANSI.sub("", text).replace("\r\n", "\n").replace("\r", "\n")
    return [line.strip(" \t\u2502\u2503|").strip() for line in text.split("\n")]


class LocalZone:
    """Makes the C library's local time the named zone while in use."""

    def __init__(self, name):
        self.name = name if name and zone_exists(name) else None
        self.saved = None

    def __enter__(self):
        if self.name:
            self.saved = os.environ.get("TZ")
            os.environ["TZ"] = self.name
            time.tzset()
        return self

    def __exit__(self, *exc):
        if self.name:
            if self.saved is None:
                os.environ.pop("TZ", None)
            else:
                os.environ["TZ"] = self.saved
            time.tzset()
        return False


def zone_exists(name):
    if name.upper() in ("UTC", "GMT", "Z"):
        return True
    if not ZONE_NAME.match(name) or ".." in name:
        return False
    return os.path.isfile(os.path.join(ZONEINFO, name))


def local_epoch(year, month, day, hour, minute, second=0):
    return float(time.mktime((year, month, day, hour, minute, second, 0, 0, -1)))


def parse_clock(text, now):
    """Epoch seconds of the next moment matching "Oct 23, 8:59am", "5pm" and the like."""
    match = CLOCK.match(text.strip())
    if not match or (match.group("mon") is None and match.group("h") is None):
        return None
    hour = int(match.group("h") or 0)
    minute = int(match.group("m") or 0)
    ampm = (match.group("ap") or "").replace(".", "").lower()
    if ampm:
        if not 1 <= hour <= 12:
            return None
        hour = hour % 12 + (12 if ampm == "pm" else 0)
    if hour > 23 or minute > 59:
        return None
    today = time.localtime(now)
    if match.group("mon") is None:
        at = local_epoch(today.tm_year, today.tm_mon, today.tm_mday, hour, minute)
        return at if at > now else local_epoch(today.tm_year, today.tm_mon, today.tm_mday + 1, hour, minute)
    month_word = match.group("mon")[:3].lower()
    if month_word not in MONTHS:
        return None
    month, day = MONTHS.index(month_word) + 1, int(match.group("day"))
    if not 1 <= day <= 31:
        return None
    at = local_epoch(today.tm_year, month, day, hour, minute)
    # A date more than a day behind lies in the next year (a reset near New Year).
    return at if at > now - 86400 else local_epoch(today.tm_year + 1, month, day, hour, minute)


def parse_iso(text):
    match = ISO.match(text.strip())
    if not match:
        return None
    y, mo, d, h, mi, s, zone = match.groups()
    fields = (int(y), int(mo), int(d), int(h), int(mi), int(s or 0))
    if zone is None:
        return local_epoch(*fields)
    with LocalZone("UTC"):
        at = local_epoch(*fields)
    if zone != "Z":
        sign = 1 if zone[0] == "+" else -1
        digits = zone[1:].replace(":", "")
        at -= sign * (int(digits[:2]) * 3600 + int(digits[2:]) * 60)
    return at


def parse_relative(text, now):
    match = RELATIVE.match(text.strip())
    if not match:
        return None
    parts = RELATIVE_PART.findall(match.group(1))
    if not parts:
        return None
    return now + sum(int(n) * UNIT_SECONDS[unit[0].lower()] for n, unit in parts)


def parse_reset(text, now):
    """Epoch seconds of a reset line's moment, or None when it cannot be read."""
    text = text.strip()
    zone = None
    suffix = ZONE_SUFFIX.search(text)
    if suffix:
        zone, text = suffix.group(1).strip(), text[:suffix.start()].strip()
    iso = parse_iso(text)
    if iso is not None:
        return iso
    relative = parse_relative(text, now)
    if relative is not None:
        return relative
    with LocalZone(zone):
        return parse_clock(text, now)


def parse_percent(line):
    match = PERCENT.search(line)
    if not match:
        return None
    value = float(match.group(1))
    if value > 100:
        return None
    if (match.group(2) or "used").lower() in ("left", "remaining"):
        value = 100 - value
    return int(value + 0.5)


def model_label(inside):
    label = re.sub(r"\s+only$", "", inside.strip(), flags=re.I).strip()
    return label or None


def parse_report(text, now):
    """The snapshot's fields, or None when the text is not a usage report."""
    sections = {}
    current = None
    for line in clean_lines(text):
        heading = SESSION_HEAD.match(line) or WEEK_HEAD.match(line)
        if heading is None:
            if current is not None:
                reset = RESETS.match(line)
                if reset:
                    current.setdefault("resets", parse_reset(reset.group(1), now))
                elif "pct" not in current:
                    pct = parse_percent(line)
                    if pct is not None:
                        current["pct"] = pct
            continue
        inside = (heading.group(1) or "").strip() if heading.re is WEEK_HEAD else None
        if inside is None:
            current = sections.setdefault("session", {})
        elif inside == "" or inside.lower() in ("all models", "all"):
            current = sections.setdefault("week", {})
        else:
            current = sections.setdefault("model", {"label": model_label(inside)})
        # A heading may carry its figure on the same line ("Current session: 12% used").
        if "pct" not in current:
            pct = parse_percent(line[heading.end():])
            if pct is not None:
                current["pct"] = pct
    session, week = sections.get("session", {}), sections.get("week", {})
    if "pct" not in session or "pct" not in week:
        return None
    model = sections.get("model", {})
    has_model = "pct" in model and model.get("label")
    return {
        "session_pct": session["pct"],
        "session_resets_at": session.get("resets"),
        "week_pct": week["pct"],
        "week_resets_at": week.get("resets"),
        "week_model_pct": model["pct"] if has_model else None,
        "week_model_label": model["label"] if has_model else None,
        "updated_at": now,
    }


def json_value(value):
    if value is None:
        return "null"
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, int):
        return str(value)
    if isinstance(value, float):
        return repr(round(value, 3))
    out = ['"']
    for ch in value:
        code = ord(ch)
        if ch in '"\\':
            out.append("\\" + ch)
        elif code < 0x20 or 0xD800 <= code <= 0xDFFF:
            out.append("\\u%04x" % code)
        else:
            out.append(ch)
    out.append('"')
    return "".join(out)


def to_json(snapshot):
    members = ("%s: %s" % (json_value(k), json_value(snapshot[k])) for k in sorted(snapshot))
    return "{" + ", ".join(members) + "}\n"


def main():
    try:
        data = sys.stdin.buffer.read(MAX_INPUT + 1)
    except OSError as error:
        sys.stderr.write("glimmerpod-usage: cannot read the report: %s\n" % error)
        return 2
    if len(data) > MAX_INPUT:
        sys.stderr.write("glimmerpod-usage: the report is larger than %d bytes\n" % MAX_INPUT)
        return 1
    snapshot = parse_report(data.decode("utf-8", "replace"), time.time())
    if snapshot is None:
        sys.stderr.write("glimmerpod-usage: not a usage report (no session and week figures)\n")
        return 1
    sys.stdout.write(to_json(snapshot))
    sys.stdout.flush()
    return 0


if __name__ == "__main__":
    sys.exit(main())
