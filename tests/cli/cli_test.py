#!/usr/bin/env python3
"""Checks of the skycalc command line, one group per CTest test.

    cli_test.py --skycalc PATH --trace PATH [--emulator A|B...] [--version V]
                [--manual PAGE] GROUP
    cli_test.py --list-groups

The programs are started through the emulator when one is given (a cross
build). GROUP is one of the functions named in GROUPS below.
"""

import argparse
import csv
import io
import json
import os
import re
import resource
import shutil
import subprocess
import sys
import tempfile
from decimal import ROUND_HALF_EVEN, Decimal

ARGS = None
FAILURES = []


def check(condition, message):
    if not condition:
        FAILURES.append(message)
    return condition


def run(program, args, env=None):
    command = ARGS.emulator + [program] + list(args)
    merged = dict(os.environ)
    merged.setdefault("QT_QPA_PLATFORM", "offscreen")
    merged.update(env or {})
    done = subprocess.run(command, capture_output=True, env=merged, timeout=600)
    return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8")


def skycalc(*args, env=None):
    return run(ARGS.skycalc, args, env)


# The one line a command may write on standard error and still succeed: the
# warning about sizes held to 0.1 .. 2 mm (checked by the group clamping).
CLAMPING = re.compile(r"skycalc : attention : [0-9]+ tailles? de goutte ramenées? entre 0,1 et 2 mm\n")


def skycalc_ok(*args, env=None):
    status, out, err = skycalc(*args, env=env)
    if not check(status == 0 and (err == "" or CLAMPING.fullmatch(err)),
                 f"skycalc {' '.join(args)}: status {status}, stderr {err!r}"):
        raise SystemExit(report())
    return out


def read_csv(text):
    check("\n" not in text.replace("\r\n", ""), "csv records end with CR LF")
    rows = list(csv.reader(io.StringIO(text, newline="")))
    header = rows[0]
    return header, [dict(zip(header, row)) for row in rows[1:]]


# --- The window's number text -------------------------------------------------

def general(text, precision, sep):
    """The general format of the window: `precision` significant digits, halves
    to even, fixed notation from 0.00001 to below 10^precision, else a mantissa,
    E and the exponent; no trailing zeros."""
    d = Decimal(text)
    if d == 0:
        return "0"
    q = d.quantize(Decimal(1).scaleb(d.adjusted() - precision + 1), rounding=ROUND_HALF_EVEN)
    q = q.quantize(Decimal(1).scaleb(q.adjusted() - precision + 1), rounding=ROUND_HALF_EVEN)
    sign = "-" if q < 0 else ""
    q = abs(q)
    if Decimal("0.00001") <= q < Decimal(10) ** precision:
        body = format(q, "f")
        if "." in body:
            body = body.rstrip("0").rstrip(".")
        return sign + body.replace(".", sep)
    digits = "".join(map(str, q.as_tuple().digits)).rstrip("0") or "0"
    mantissa = digits[0] + (sep + digits[1:] if len(digits) > 1 else "")
    exponent = q.adjusted()
    return f"{sign}{mantissa}E{'-' if exponent < 0 else ''}{abs(exponent)}"


def window_text(text, sep):
    return general(text, 15, sep)


def light_row_text(text, sep):
    """A light panel's box: at most 10 characters."""
    full = window_text(text, sep)
    if len(full) <= 10:
        return full
    if "E" not in full and sep in full and full.index(sep) < 10:
        return full[:10]
    for precision in range(14, 1, -1):
        cut = general(text, precision, sep)
        if len(cut) <= 10:
            return cut
    return general(text, 1, sep)


# --- The window's trace ---------------------------------------------------------

ESTIMATE_PANELS = {
    3: ["absatom", "diffdir", "diffind", "infrarouge", "zetaco2", "zetaco"],
    4: ["radar", "attbf", "vitesse", "epsilon", "mu", "hsure"],
    5: ["son100hz", "son10000hz", "vitesseson"],
}
LIGHT_TOTAL_LEFT = [155, 305, 455, 605, 755, 905]


def parse_trace(text):
    """Per click: the box texts {(panel, layer): text}, the totals {panel:
    text}, other texts {(x, y): text} and the view's band colours."""
    clicks = {}
    current = None
    brush = None
    font = None
    for line in text.splitlines():
        if line.startswith("click "):
            current = {"boxes": {}, "totals": {}, "texts": {}, "bands": {}, "fonts": {}, "errors": []}
            clicks[int(line.split()[1])] = current
            continue
        if current is None:
            continue
        if line.startswith("error "):
            current["errors"].append(line[6:])
        elif line.startswith("brush.color "):
            brush = tuple(map(int, line.split()[1:]))
        elif line.startswith("font.color "):
            font = tuple(map(int, line.split()[1:]))
        elif line.startswith("rectangle "):
            x1, y1, _, _ = map(int, line.split()[1:])
            if x1 in (150, 300, 450) and (420 - y1) % 20 == 0 and 1 <= (420 - y1) // 20 <= 20:
                current["bands"][(x1 // 150, (420 - y1) // 20)] = brush
        elif line.startswith("textout "):
            _, x, y, rest = line.split(" ", 3)
            x, y = int(x), int(y)
            current["texts"][(x, y)] = rest
            current["fonts"][(x, y)] = font
            if (x - 5) % 150 == 0 and 1 <= (x - 5) // 150 <= 6 and (420 - y) % 20 == 0 and 1 <= (420 - y) // 20 <= 20:
                current["boxes"][((x - 5) // 150, (420 - y) // 20)] = rest
            if y == 448:
                current["totals"][x] = rest
    return clicks


def hex_colour(rgb):
    return "#%02X%02X%02X" % rgb


def table_parts(text):
    """The blocks of the table as written: [(title, header line, lines)], the
    lines those after the header (units first)."""
    parts = []
    for chunk in text.split("\n\n"):
        lines = chunk.strip("\n").split("\n")
        parts.append((lines[0], lines[1], lines[2:]))
    return parts


def parse_table(text):
    """The blocks of the table: {title: [row dicts]}, the parts of a block
    written under the same title joined by layer; cells cut at the right
    edges of the header's names (the columns are right-aligned)."""
    blocks = {}
    for title, header, lines in table_parts(text):
        edges = [m.end() for m in re.finditer(r"\S+", header)]
        names = header.split()
        rows = blocks.setdefault(title, [])
        for k, line in enumerate(lines[1:]):
            cells, start = [], 0
            for edge in edges:
                cells.append(line[start:edge].strip())
                start = edge
            row = dict(zip(names, cells))
            if k == len(rows):
                rows.append(row)
            elif check(rows[k]["couche"] == row["couche"], f"{title}: a part's line {k} is of another layer"):
                rows[k].update(row)
    return blocks


# --- Groups ---------------------------------------------------------------------

def compare_case(variant, typed, sep):
    """Every figure of one variant and droplet size: CSV rounded to the window's
    text, and the table's texts as they are, against the window's trace."""
    base = ["--variant", str(variant), "--decimal-separator", sep, "--droplet", typed]
    header, rows = read_csv(skycalc_ok(*base, "--format", "csv"))
    table = parse_table(skycalc_ok(*base))
    status, trace, err = run(ARGS.trace, ["--variant", str(variant), "--decimal-separator", sep, "click:1",
                                          "click:2", f"type:{typed}", "click:3", "click:4", "click:5"])
    check(status == 0, f"trace status {status}: {err}")
    clicks = parse_trace(trace)
    case = f"variant {variant}, droplet {typed!r}"
    for n in (2, 3, 4, 5):
        check(not clicks[n]["errors"], f"{case}: click {n} failed: {clicks[n]['errors']}")

    layer_rows = {int(r["couche"]): r for r in rows if r["taille"] == ""}
    # The size is the number typed, written with a point.
    sized = [r for r in rows if r["taille"] != "" and Decimal(r["taille"]) == Decimal(typed.replace(sep, "."))]
    size_rows = {r["couche"]: r for r in sized}
    check(sorted(layer_rows) == list(range(1, 21)), f"{case}: layers 1..20 of the column")
    check(list(size_rows) == [str(i) for i in range(1, 21)] + ["total"], f"{case}: layers 1..20 then total")
    check([r["couche"] for r in sized] == list(size_rows), f"{case}: row order")

    # The view: four labels, their colour and three bands per layer.
    view = clicks[2]
    table_view = {int(r["couche"]): r for r in table[f"Vue de l'atmosphère (variante {variant})"]}
    for i, r in layer_rows.items():
        y = 427 - 20 * i
        expected = {
            (155, y): f"altitude : 1000 m * {r['altitude']}",
            (305, y): f"pression : bar * {window_text(r['pression'], sep)}",
            (455, y): f"temperature :°C * {window_text(r['temperature'], sep)}",
            (605, y): f"conc nuage : {window_text(r['conc_nuage'], sep)}",
        }
        for place, text in expected.items():
            check(view["texts"].get(place) == text, f"{case}: view layer {i} at {place}: "
                  f"{view['texts'].get(place)!r} != {text!r}")
            check(hex_colour(view["fonts"][place]) == r["couleur_texte"], f"{case}: label colour of layer {i}")
        for band, name in enumerate(["couleur_co", "couleur_co2", "couleur_co_co2"], 1):
            check(hex_colour(view["bands"][(band, i)]) == r[name], f"{case}: band {band} of layer {i}")
        t = table_view[i]
        check(f"pression : bar * {t['pression']}" == expected[(305, y)], f"{case}: table pression of layer {i}")
        check(f"temperature :°C * {t['temperature']}" == expected[(455, y)], f"{case}: table temperature {i}")
        check(f"conc nuage : {t['conc_nuage']}" == expected[(605, y)], f"{case}: table conc_nuage of layer {i}")
        check(r["conc_nuage"] == r["zetah2ols"], f"{case}: conc_nuage is the column's zetah2ols, layer {i}")

    # The estimates: every box and every total.
    titles = {3: "Ondes lumineuses", 4: "Ondes électro-magnétiques", 5: "Ondes sonores"}
    for click, panels in ESTIMATE_PANELS.items():
        shown = clicks[click]
        title = [t for t in table if t.startswith(titles[click])][0]
        table_rows = {r["couche"]: r for r in table[title]}
        check(f"taille goutte {typed} mm" in title, f"{case}: the table's title names the size: {title}")
        for p, name in enumerate(panels, 1):
            for i in range(1, 21):
                value = size_rows[str(i)][name]
                painted = shown["boxes"].get((p, i))
                full = window_text(value, sep)
                expected = light_row_text(value, sep) if click == 3 else full
                check(painted == expected, f"{case}: {name} layer {i}: window {painted!r}, csv {value} -> {expected!r}")
                in_table = table_rows[str(i)][name]
                if click != 3 or len(painted or "") < 10:
                    check(in_table == painted, f"{case}: table {name} layer {i}: {in_table!r} != {painted!r}")
                else:
                    check(in_table == full, f"{case}: table {name} layer {i}: {in_table!r} != {full!r}")
            total = size_rows["total"][name]
            left = LIGHT_TOTAL_LEFT[p - 1] if click == 3 else 150 * p + 5
            painted = shown["totals"].get(left)
            if total == "":
                check(painted is None or not re.match(r"^-?[0-9]", painted), f"{case}: {name} has no total")
                continue
            text = window_text(total, sep)
            check(painted is not None and painted.startswith(text + " "),
                  f"{case}: total of {name}: window {painted!r}, csv {total} -> {text!r}")
            check(table_rows["total"][name] == text, f"{case}: table total of {name}")
            check(size_rows["total"][name] != "", f"{case}: total of {name} present")
        if click == 3:
            water = window_text(size_rows["total"]["lm2"], sep)
            check(shown["texts"].get((305, 458)) == f"egal à {water} l/m2 ou mm H2O", f"{case}: lm2 {water}")
            for i in range(1, 21):
                for name in ("zetaco2", "zetaco"):
                    check(size_rows[str(i)][name] == layer_rows[i][name],
                          f"{case}: light {name} of layer {i} is the column's")
    # The size used: tgoutte as the window reads the text.
    tgoutte = {r["tgoutte"] for r in size_rows.values()}
    check(len(tgoutte) == 1, f"{case}: one tgoutte per size")
    return Decimal(tgoutte.pop())


def window():
    """Each variant and a few droplet sizes, small, large, clamped below and
    above, typed with a decimal comma: every figure against the window."""
    cases = [("0.05", ".", Decimal("0.0001")), ("0.5", ".", Decimal("0.0005")), ("1.25", ".", Decimal("0.00125")),
             ("5", ".", Decimal("0.002")), ("0,5", ",", Decimal("0.0005")), ("2", ".", Decimal("0.002"))]
    for variant in (1, 2, 3):
        for typed, sep, used in cases:
            tgoutte = compare_case(variant, typed, sep)
            check(tgoutte == used, f"variant {variant}, {typed!r}: tgoutte {tgoutte} != {used}")


def json_format():
    """The JSON document holds exactly what the CSV holds, number texts
    included, for every part and a sweep typed with a decimal comma."""
    for variant in (1, 3):
        base = ["--variant", str(variant), "--decimal-separator", ",", "--droplet", "0,1:0,5:0,2", "--droplet", "3"]
        header, rows = read_csv(skycalc_ok(*base, "--format", "csv"))
        document = json.loads(skycalc_ok(*base, "--format", "json"), parse_float=str, parse_int=str)
        check(document["variante"] == str(variant), "variante")
        from_json = []
        for layer in document["couches"]:
            from_json.append({"taille": "", "tgoutte": "", **layer})
        for size in document["tailles"]:
            for layer in size["couches"]:
                from_json.append({"taille": size["taille"], "tgoutte": size["tgoutte"], **layer})
            from_json.append({"taille": size["taille"], "tgoutte": size["tgoutte"], "couche": "total", **size["total"]})
        # Where the column came from: the CSV's last two columns, JSON's "variante".
        check(header[-2:] == ["variante", "profil"], f"variant {variant}: the source's columns {header[-2:]}")
        check(all(r["variante"] == str(variant) and r["profil"] == "" for r in rows), "the source on every row")
        from_csv = [{k: v for k, v in r.items() if v != "" and k not in ("variante", "profil")} for r in rows]
        from_json = [{k: v for k, v in r.items() if v != ""} for r in from_json]
        check(from_json == from_csv, f"variant {variant}: json rows differ from csv rows")
        check([s["taille"] for s in document["tailles"]] == ["0.1", "0.3", "0.5", "3"], "json sizes: numbers")
        check(set().union(*(r.keys() for r in from_csv)) == set(header) - {"variante", "profil"},
              "every csv column holds something")
    # One part alone: no size columns without an estimate, no layers without
    # the column or the view.
    document = json.loads(skycalc_ok("column", "--format", "json"))
    check("tailles" not in document and len(document["couches"]) == 20, "column alone")
    # Sizes without an estimate: no size columns, and no rows for them.
    for fmt in ("csv", "json", "table"):
        check(skycalc_ok("column", "view", "--droplet", "0.5:0.7:0.1", "--format", fmt) ==
              skycalc_ok("column", "view", "--format", fmt), f"{fmt}: the sizes of the column and the view alone")
    for what in ("column", "view"):
        header, rows = read_csv(skycalc_ok(what, "--droplet", "0.5", "--format", "csv"))
        check(header[0] == "couche" and "taille" not in header, f"{what} with a size: no size columns")
        check([r["couche"] for r in rows] == [str(i) for i in range(1, 21)], f"{what} with a size: 20 layers only")
    document = json.loads(skycalc_ok("sound", "--droplet", "0.5", "--format", "json"))
    check("couches" not in document and len(document["tailles"]) == 1, "sound alone")
    check(set(document["tailles"][0]["total"]) == {"son100hz", "son10000hz"}, "sound totals")


def table_width():
    """--format table in a terminal of 100 columns: every line but a title at
    most 100 characters wide; a block too wide is written in parts under the
    same title, each starting with the layer's column and its layers, the
    fields in the CSV's order, each once, in as few parts as fit (no two
    neighbours would fit in one line); the column, the view and the profile
    of every variant, the estimates of a sweep, and of a profile file."""
    wide = os.path.join(tempfile.mkdtemp(), "profil-au-nom-bien-plus-long-que-la-largeur-de-la-table-ne-le-voudrait.csv")
    with open(wide, "w", encoding="utf-8") as f:
        f.write(skycalc_ok("--variant", "3", "profile", "--format", "csv"))
    cases = [(["--variant", str(v)], ["column", "view", "profile"]) for v in (1, 2, 3)] + [
        (["--variant", "3", "--droplet", "0.1:2:0.3", "--droplet", "1.234567"], ["light", "radio", "sound"]),
        (["--decimal-separator", ",", "--droplet", "0,5", "--profile", wide], [])]
    sections = {"Couches de la colonne": "column", "Vue de l'atmosphère": "view", "Profil de la colonne": "profile",
                "Ondes lumineuses": "light", "Ondes électro-magnétiques": "radio", "Ondes sonores": "sound"}
    for options, what in cases:
        args = options + what
        parts = table_parts(skycalc_ok(*args))
        by_title = {}
        for title, header, lines in parts:
            by_title.setdefault(title, []).append((header, lines))
            for line in [header] + lines:
                check(len(line) <= 100, f"{args}, {title}: a line of {len(line)} characters: {line!r}")
        for title, blocks in by_title.items():
            section = sections[title.split(" (")[0]]
            keys, _ = read_csv(skycalc_ok(*options, section, "--format", "csv"))
            fields = [k for k in keys if k not in ("taille", "tgoutte", "couche", "variante", "profil")]
            written = [name for header, _ in blocks for name in header.split()[1:]]
            check(written == fields, f"{args}, {title}: fields {written}, the CSV's {fields}")
            layers = [str(i) for i in range(1, 21)] + (["total"] if "taille goutte" in title else [])
            for header, lines in blocks:
                check(header.split()[0] == "couche" and [line.split()[0] for line in lines[1:]] == layers,
                      f"{args}, {title}: a part without the layers: {header!r}")
            widths = [max(len(line) for line in [header] + lines) for header, lines in blocks]
            layer = max(len(line.split()[0]) for header, lines in blocks for line in [header] + lines[1:])
            for a, b in zip(widths, widths[1:]):
                check(a + b - layer > 100, f"{args}, {title}: two parts ({a} and {b} wide) that fit in one line")
        check(any(len(blocks) > 1 for blocks in by_title.values()), f"{args}: no block in parts")
        # A title is not cut, however long.
        if "--profile" in args:
            check(all(len(title) > 100 for title, _, _ in parts), f"{args}: the profile's name in every title")


def sweep():
    """FROM:TO:STEP: each size the window's text of FROM + k STEP, TO included
    within a millionth of STEP, every row as for that size typed alone."""
    def sizes(*args):
        _, rows = read_csv(skycalc_ok(*args, "sound", "--format", "csv"))
        seen = []
        for r in rows:
            if (r["taille"], r["tgoutte"]) not in seen:
                seen.append((r["taille"], r["tgoutte"]))
        return seen

    cases = [
        (["--droplet", "0.1:0.3:0.1"], ["0.1", "0.2", "0.3"]),
        (["--droplet", "1:2:0.3"], ["1", "1.3", "1.6", "1.9"]),
        (["--droplet", "1:1.9999995:0.1"], ["1", "1.1", "1.2", "1.3", "1.4", "1.5", "1.6", "1.7", "1.8", "1.9"]),
        (["--droplet", "1:1.99999995:0.1"], ["1", "1.1", "1.2", "1.3", "1.4", "1.5", "1.6", "1.7", "1.8", "1.9", "2"]),
        (["--droplet", "0:0.2:0.1"], ["0", "0.1", "0.2"]),
        (["--droplet", "0.5:0.5:1"], ["0.5"]),
        (["--decimal-separator", ",", "--droplet", "0,1:0,3:0,1"], ["0.1", "0.2", "0.3"]),
        (["--decimal-separator", ",", "--droplet", "0.1:0,3:0.1"], ["0.1", "0.2", "0.3"]),
        (["--droplet", "0.7", "--droplet", "0.1:0.2:0.1", "--droplet", "0.7"], ["0.7", "0.1", "0.2"]),
        (["--droplet", "1e-1:3e-1:1e-1"], ["0.1", "0.2", "0.3"]),
    ]
    for args, typed in cases:
        got = [t for t, _ in sizes(*args)]
        check(got == typed, f"sweep {args}: {got} != {typed}")

    full = sizes("--droplet", "0.1:2:0.01")
    check(len(full) == 191 and full[0][0] == "0.1" and full[-1][0] == "2", f"0.1:2:0.01 gives 191 sizes: {len(full)}")
    check(float(full[-1][1]) == 0.002 and float(full[0][1]) == 0.0001, f"tgoutte of the ends: {full[0]} {full[-1]}")
    # The rows of a size in a sweep are those of the size typed alone.
    _, swept = read_csv(skycalc_ok("--droplet", "0.1:0.5:0.2", "light", "radio", "sound", "--format", "csv"))
    for typed in ("0.1", "0.3", "0.5"):
        _, alone = read_csv(skycalc_ok("--droplet", typed, "light", "radio", "sound", "--format", "csv"))
        check([r for r in swept if r["taille"] == typed] == alone, f"sweep rows of {typed} as typed alone")
    # Clamped sizes: below 0.1 mm and above 2 mm the same figures.
    _, rows = read_csv(skycalc_ok("--droplet", "0.01", "--droplet", "0.1", "--droplet", "2", "--droplet", "50",
                                  "radio", "--format", "csv"))
    by = {t: [{k: v for k, v in r.items() if k != "taille"} for r in rows if r["taille"] == t]
          for t in ("0.01", "0.1", "2", "50")}
    check(by["0.01"] == by["0.1"] and by["2"] == by["50"] and by["0.1"] != by["2"], "clamping to 0.1 .. 2 mm")


def errors():
    """Bad input: a French message on standard error, nothing on standard
    output, status 2 for the command line, 1 for a size that does not read."""
    convert = "n'est pas une valeur en virgule flottante correcte"
    cases = [
        (["--verbose"], 2, "option inconnue « --verbose »"),
        (["-x", "view"], 2, "option inconnue « -x »"),
        (["--variant"], 2, "valeur manquante après « --variant »"),
        (["view", "--droplet"], 2, "valeur manquante après « --droplet »"),
        (["--variant", "4"], 2, "variante incorrecte « 4 »"),
        (["--variant=0"], 2, "variante incorrecte « 0 »"),
        (["--format", "xml"], 2, "format inconnu « xml »"),
        (["--decimal-separator", "5"], 2, "séparateur décimal incorrect « 5 »"),
        (["--decimal-separator", ":"], 2, "séparateur décimal incorrect « : »"),
        (["--decimal-separator", ",,"], 2, "séparateur décimal incorrect « ,, »"),
        (["trace"], 2, "partie inconnue « trace » (QUOI) : column, view, light, radio, sound ou profile attendue"),
        (["nothing", "view"], 2, "partie inconnue « nothing » (QUOI)"),
        (["light"], 2, "demandent au moins une taille de goutte"),
        (["view", "sound"], 2, "demandent au moins une taille de goutte"),
        (["--droplet", "0.5:0.1:0.1"], 2, "le début dépasse la fin"),
        (["--droplet", "0.1:0.5:0"], 2, "le pas doit être positif"),
        (["--droplet", "0.1:0.5:-0.1"], 2, "le pas doit être positif"),
        (["--droplet", "0.1:0.5"], 2, "balayage incorrect « 0.1:0.5 »"),
        (["--droplet", "0.1:0.5:0.1:1"], 2, "balayage incorrect"),
        (["--droplet", "0.001:1000:0.001"], 2, "trop de tailles de goutte : 100000 au plus"),
        (["--droplet", "0:100000:1", "column"], 2, "trop de tailles"),
        (["--droplet", "0:99998:1", "--droplet", "1", "--droplet", "2", "column"], 2, "trop de tailles"),
        (["--droplet", "abc", "light"], 1, f"'abc' {convert}"),
        (["--droplet", "Edit1"], 1, f"'Edit1' {convert}"),
        (["--droplet", "0,5", "sound"], 1, f"'0,5' {convert}"),
        (["--decimal-separator", ",", "--droplet", "0.5,5", "sound"], 1, f"'0.5,5' {convert}"),
        (["--decimal-separator", ",", "--droplet", "0.1:1:0,1.5"], 2,
         "balayage incorrect « 0.1:1:0,1.5 » : DE:A:PAS attendu, « 0,1.5 » n'est pas un nombre"),
        (["--droplet=", "radio"], 1, f"'' {convert}"),
        (["--droplet", "0.5", "--droplet", " 1 000 ", "light"], 1, f"' 1 000 ' {convert}"),
        (["--droplet", "x:1:0.1"], 2, "balayage incorrect « x:1:0.1 » : DE:A:PAS attendu, « x » n'est pas un nombre"),
        (["--droplet", "0.1:1:pas"], 2, "« pas » n'est pas un nombre"),
        (["--droplet", "0.1::0.1"], 2, "balayage incorrect « 0.1::0.1 » : DE:A:PAS attendu, un nombre manque"),
        (["--droplet", "a:b:c"], 2, "balayage incorrect « a:b:c » : DE:A:PAS attendu, « a » n'est pas un nombre"),
        (["--droplet", "1e400", "light"], 1, "Débordement en virgule flottante"),
        (["--droplet", "1e400", "column"], 1, "Débordement en virgule flottante"),
        (["--droplet", "1e400:1e401:1e400"], 1, "Débordement en virgule flottante"),
        (["--jobs", "0", "column"], 2, "nombre de tâches incorrect « 0 » : un entier de 1 à 1024 attendu"),
        (["--jobs=-2", "column"], 2, "nombre de tâches incorrect « -2 »"),
        (["--jobs", "deux", "column"], 2, "nombre de tâches incorrect « deux »"),
        (["--jobs", "1.5", "column"], 2, "nombre de tâches incorrect « 1.5 »"),
        (["--jobs=", "column"], 2, "nombre de tâches incorrect «  »"),
        (["--jobs", "1025", "column"], 2, "nombre de tâches incorrect « 1025 » : un entier de 1 à 1024 attendu"),
        (["--jobs", "99999999999999999999", "column"], 2, "nombre de tâches incorrect"),
        (["--jobs", "2", "--jobs", "2"], 2, "option donnée deux fois « --jobs »"),
        (["column", "--jobs"], 2, "valeur manquante après « --jobs »"),
    ]
    for args, status, message in cases:
        got, out, err = skycalc(*args, env={"LC_ALL": "C"})
        check(got == status, f"{args}: status {got}, expected {status}")
        check(out == "", f"{args}: standard output {out[:80]!r}")
        check(err.startswith("skycalc : ") and message in err, f"{args}: message {err!r}, expected {message!r}")
        if status == 2:
            check("Utilisation : skycalc" in err, f"{args}: the usage line")
        else:
            check(err.count("\n") == 1, f"{args}: one line {err!r}")
    # The limit itself is allowed.
    status, _, err = skycalc("--droplet", "0:99999:1", "column", "--format", "csv")
    check(status == 0 and err == "", f"100000 sizes: status {status} {err!r}")


def jobs():
    """--jobs N: the same output, byte for byte, on any number of threads, in
    every format; memory that does not grow with the sizes; a reader that
    stops early stops the threads."""
    base = ["--variant", "3", "--droplet", "0.1:2:0.005", "--droplet", "0.5", "--droplet", "7"]
    for fmt in ("csv", "json", "table"):
        one = skycalc_ok(*base, "--format", fmt, "--jobs", "1")
        check(one.count("0.5") > 0 and len(one) > 100000, f"{fmt}: a sweep of {len(one)} characters")
        for jobs in (["--jobs", "2"], ["--jobs=7"], []):
            check(skycalc_ok(*base, "--format", fmt, *jobs) == one, f"{fmt} {jobs}: not the output of --jobs 1")

    # 100 000 sizes of the sound estimate: far more output than the program
    # holds at once. Its peak resident size is read from /proc as it runs
    # (getrusage would count this script's own, which the child has until it
    # starts the program); in a cross build it is the emulator's, the
    # program's included. The sizes themselves, read before anything is
    # written, take about 80 bytes each (five times that under
    # ThreadSanitizer).
    sweep = ARGS.emulator + [ARGS.skycalc, "--droplet", "0.1:1.999981:0.000019", "sound", "--format", "json"]
    # AddressSanitizer's quarantine keeps up to 256 MB of freed memory: not
    # the program's.
    env = dict(os.environ, ASAN_OPTIONS="quarantine_size_mb=16")

    def peak_resident(pid):
        try:
            with open(f"/proc/{pid}/status") as status:
                for line in status:
                    if line.startswith("VmHWM:"):
                        return int(line.split()[1]) * 1024
        except OSError:
            pass
        return 0

    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    with subprocess.Popen(sweep, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env) as process:
        written = 0
        sizes = 0
        peak = 0
        carry = b""  # a key may straddle two pieces
        while chunk := process.stdout.read(1 << 20):
            written += len(chunk)
            sizes += (carry + chunk).count(b'"taille"')
            carry = chunk[-7:]
            peak = max(peak, peak_resident(process.pid))
        err = process.stderr.read()
        status = process.wait()
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    check(status == 0 and err == b"", f"100000 sizes: status {status} {err!r}")
    check(sizes == 100000, f"100000 sizes: {sizes} written")
    check(0 < peak < written / 2, f"100000 sizes: peak resident size {peak} for {written} bytes written")
    full_cpu = (after.ru_utime + after.ru_stime) - (before.ru_utime + before.ru_stime)

    # The same closed after three lines: the threads stop, long before the
    # sweep's end.
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    process = subprocess.Popen(sweep, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
    for _ in range(3):
        process.stdout.readline()
    process.stdout.close()
    err = process.stderr.read()
    status = process.wait(timeout=600)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    closed_cpu = (after.ru_utime + after.ru_stime) - (before.ru_utime + before.ru_stime)
    check(status == 0 and err == b"", f"closed pipe on 100000 sizes: status {status} {err!r}")
    check(closed_cpu < full_cpu / 4, f"closed pipe: {closed_cpu:.2f} s of processor against {full_cpu:.2f} s")


def help_version():
    """--help (French) and --version exit 0 and write only to standard output."""
    for args in (["--help"], ["-h"], ["--variant", "2", "--help"], ["view", "--help", "--bogus"]):
        status, out, err = skycalc(*args)
        check(status == 0 and err == "", f"{args}: status {status} {err!r}")
        check(out.startswith("Utilisation : skycalc") and "Options :" in out and "taille de goutte" in out, f"{args}: help")
        for word in ("column", "view", "light", "radio", "sound", "--variant", "--droplet", "--format",
                     "--decimal-separator", "--jobs", "--version", "DE:A:PAS"):
            check(word in out, f"help names {word}")
    for args in (["--version"], ["-v"], ["view", "-v", "--bogus"]):
        status, out, err = skycalc(*args)
        check((status, out, err) == (0, f"skycalc {ARGS.version}\n", ""), f"{args}: {status} {out!r} {err!r}")
    check(re.search(r"^  -v, --version ", skycalc("--help")[1], re.M), "help: -v, --version")


def pipe():
    """A reader that stops early: no message, no signal, status 0."""
    command = ARGS.emulator + [ARGS.skycalc, "--droplet", "0.1:2:0.0005", "--format", "csv"]
    for lines in (0, 1):
        process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        for _ in range(lines):
            process.stdout.readline()
        process.stdout.close()
        err = process.stderr.read()
        status = process.wait(timeout=600)
        check(status == 0, f"closed pipe after {lines} lines: status {status}")
        check(err == b"", f"closed pipe: stderr {err!r}")
    # Through a shell, as a person types it.
    sh = shutil.which("sh")
    quoted = " ".join(f"'{c}'" for c in command)
    done = subprocess.run([sh, "-c", f"{quoted} | head -n 3; echo \"status $?\""], capture_output=True, timeout=600)
    lines = done.stdout.decode().splitlines()
    check(len(lines) == 4 and lines[0].startswith("taille,tgoutte,couche,") and lines[3] == "status 0",
          f"| head -n 3: {lines}")
    check(done.stderr == b"", f"| head: stderr {done.stderr!r}")
    # A full disk is an error, not silence.
    if os.path.exists("/dev/full"):
        with open("/dev/full", "wb") as full:
            done = subprocess.run(ARGS.emulator + [ARGS.skycalc, "column"], stdout=full, stderr=subprocess.PIPE)
        check(done.returncode == 1 and b"criture impossible" in done.stderr, f"/dev/full: {done.returncode}")


def locale():
    """The default decimal separator is the user's locale's, as in the window."""
    for env, sep in (({"LC_ALL": "fr_FR.UTF-8"}, ","), ({"LC_ALL": "C"}, "."), ({"LC_ALL": "", "LANG": "de_DE.UTF-8",
                                                                                  "LC_NUMERIC": ""}, ",")):
        status, out, err = skycalc("--droplet", f"0{sep}5", "sound", env=env)
        check(status == 0 and err == "", f"{env}: status {status} {err!r}")
        check(f"taille goutte 0{sep}5 mm, tgoutte 0{sep}0005 m" in out, f"{env}: the title in the locale's numbers")
        # CSV keeps its point whatever the locale.
        _, rows = read_csv(skycalc_ok("--droplet", f"0{sep}5", "sound", "--format", "csv", env=env))
        check(rows[0]["tgoutte"] in ("0.0005", "5e-04") and "," not in rows[0]["vitesseson"], f"{env}: csv point")
    # A point reads in every locale: the same figures as the locale's own mark.
    french = {"LC_ALL": "fr_FR.UTF-8"}
    for fmt in ("table", "csv", "json"):
        with_point = skycalc_ok("--droplet", "0.5", "--droplet", "0.1:0.3:0.1", "sound", "--format", fmt, env=french)
        with_comma = skycalc_ok("--droplet", "0,5", "--droplet", "0,1:0,3:0,1", "sound", "--format", fmt, env=french)
        check(with_point == with_comma, f"fr_FR, {fmt}: 0.5 and 0,5 give different outputs")


def system_reasons():
    """A file refused, in a French session: the system's reason in French, as
    ls and cp say it, and in English where the session is not French; the
    numbers as the locale writes them either way."""
    if not subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.lower().count("fr_fr.utf8"):
        print("SKIPPED: the locale fr_FR.UTF-8 is not generated on this machine (scripts/deps generates it)")
        raise SystemExit(77)
    folder = tempfile.mkdtemp()
    absent = os.path.join(folder, "absent.csv")
    cases = [
        (["--profile", absent, "column"], "Profil « absent.csv » : le fichier ne peut pas être ouvert ({})",
         "Aucun fichier ou dossier de ce type", "No such file or directory"),
        (["--profile", folder, "column"], f"Profil « {os.path.basename(folder)} » : le fichier ne peut pas être lu ({{}})",
         "est un dossier", "Is a directory"),
    ]
    french = {"LC_ALL": "", "LANG": "fr_FR.UTF-8", "LANGUAGE": ""}
    for env, language in ((french, 2), ({"LC_ALL": "fr_FR.UTF-8"}, 2), ({"LC_ALL": "C"}, 3),
                          ({"LC_ALL": "", "LANG": "fr_FR.UTF-8", "LC_MESSAGES": "C"}, 3)):
        for args, message, *reasons in cases:
            status, out, err = skycalc(*args, env=env)
            expected = "skycalc : " + message.format(reasons[language - 2]) + "\n"
            check((status, out, err) == (1, "", expected), f"{env} {args}: {status} {err!r}, expected {expected!r}")
        if os.path.exists("/dev/full"):
            with open("/dev/full", "wb") as full:
                done = subprocess.run(ARGS.emulator + [ARGS.skycalc, "column"], stdout=full, stderr=subprocess.PIPE,
                                      env={**os.environ, **env})
            reason = ("Aucun espace disponible sur le périphérique", "No space left on device")[language - 2]
            expected = f"skycalc : écriture impossible sur la sortie standard ({reason})\n"
            check((done.returncode, done.stderr.decode()) == (1, expected), f"{env} /dev/full: {done.stderr!r}")
    # The messages in French do not bring the French numbers where the
    # session's numbers are not French.
    out = skycalc_ok("--droplet", "0.5", "sound", env={"LC_ALL": "", "LANG": "C", "LC_MESSAGES": "fr_FR.UTF-8"})
    check("taille goutte 0.5 mm, tgoutte 0.0005 m" in out, "LC_MESSAGES alone French: the numbers keep their point")


def clamping():
    """A size held to 0.1 or 2 mm: one French line on standard error per
    command, naming how many were; status 0, the figures as computed."""
    warning = "skycalc : attention : {} ramenée{} entre 0,1 et 2 mm\n"
    cases = [
        (["--droplet", "-5", "--droplet", "0.05", "--droplet", "2", "--droplet", "5", "sound"],
         warning.format("3 tailles de goutte", "s")),
        (["--droplet", "0.01:5:1", "radio"], warning.format("4 tailles de goutte", "s")),
        (["--droplet", "7", "--format", "csv"], warning.format("1 taille de goutte", "")),
        (["--droplet", "0.1", "--droplet", "2", "light"], ""),
        (["--droplet", "-5", "column", "view"], ""),  # no estimate uses the size
    ]
    for args, expected in cases:
        status, out, err = skycalc(*args, env={"LC_ALL": "C"})
        check(status == 0 and out != "", f"{args}: status {status}")
        check(err == expected, f"{args}: standard error {err!r}, expected {expected!r}")
        # Counted once, before the sizes are shared among threads: the same
        # line, and the same output, on any number of them.
        for jobs in ("1", "2", "7"):
            got = skycalc(*args, "--jobs", jobs, env={"LC_ALL": "C"})
            check(got == (status, out, err), f"{args} --jobs {jobs}: {got[0]} {got[2]!r}")
    # The figures are those of the limits.
    _, rows = read_csv(skycalc("--droplet", "-5", "--droplet", "0.1", "sound", "--format", "csv")[1])
    by = {t: [{k: v for k, v in r.items() if k != "taille"} for r in rows if r["taille"] == t] for t in ("-5", "0.1")}
    check(by["-5"] == by["0.1"] and by["-5"] != [], "-5 mm is computed as 0.1 mm")


def example_commands(lines):
    """The `skycalc` commands among code lines: a line that starts with
    "skycalc " (not a synopsis) and the lines that continue it after a
    trailing "|" or "\\"."""
    commands = []
    current = None
    for line in lines:
        line = line.strip()
        if current is not None:
            current += "\n" + line
        elif line.startswith("skycalc ") and "[" not in line and "--help |" not in line:
            current = line
        if current is not None and not current.endswith(("|", "\\")):
            commands.append(current)
            current = None
    return commands


def document_examples():
    """The `skycalc` commands of the command line's document: its sh blocks,
    and the commands of its console blocks."""
    with open(ARGS.document, encoding="utf-8") as f:
        text = f.read()
    lines = []
    for language, body in re.findall(r"^```(\w*)[^\n]*\n(.*?)^```", text, re.S | re.M):
        if language == "sh":
            lines += body.splitlines()
        elif language == "console":
            lines += [line[2:] if line.startswith(("$ ", "> ")) else "" for line in body.splitlines()]
    return example_commands(lines)


def manual_examples():
    with open(ARGS.manual, encoding="utf-8") as f:
        page = f.read()
    lines = []
    for block in re.findall(r"^\.EX\n(.*?)^\.EE$", page, re.S | re.M):
        lines += block.replace("\\-", "-").replace("\\e", "\\").splitlines()
    return example_commands(lines)


# The figures of the estimates that droplets make: all 0 in a column without
# clouds (variant 1), where an example would show nothing.
DROPLET_FIELDS = ("diffdir", "diffind", "radar", "attbf", "son100hz", "son10000hz")
# What matplotlib says once, the first time it runs for a user.
FONT_CACHE = b"Matplotlib is building the font cache; this may take a moment.\n"


def plotted_picture(path):
    """Whether PATH is a PNG picture with a curve drawn in it: pixels of
    matplotlib's first colour (#1f77b4), read by Debian's matplotlib."""
    script = ("import sys, numpy, matplotlib.image as m; a = numpy.rint(m.imread(sys.argv[1])[:, :, :3] * 255); "
              "print(int(numpy.all(a == (31, 119, 180), axis=2).sum()))")
    done = subprocess.run(["/usr/bin/python3", "-c", script, path], capture_output=True, text=True, timeout=120)
    with open(path, "rb") as f:
        png = f.read(8) == b"\x89PNG\r\n\x1a\n"
    return png and done.returncode == 0 and int(done.stdout) > 200


def french():
    """The command line's document's and the manual page's examples, unchanged, in a French
    session without a display, one after the other in one folder: each runs
    without a word on standard error and gives what it says (a plot, its
    picture, with the points it plots; a profile written to a file, read by
    the next example; through jq, a figure for each size, each a different
    one; the estimates of a table, figures of droplets that are not all 0). A
    sweep of more than 10 000 sizes (the measure of speed of docs/performance.md) runs
    natively only: under an emulator it takes many minutes."""
    import tempfile
    with tempfile.TemporaryDirectory() as tmp:
        # `skycalc` on the PATH, through the emulator of a cross build.
        with open(os.path.join(tmp, "skycalc"), "w") as wrapper:
            program = ARGS.emulator + [os.path.abspath(ARGS.skycalc)]
            wrapper.write("#!/bin/sh\nexec " + " ".join(f"'{w}'" for w in program) + ' "$@"\n')
        os.chmod(os.path.join(tmp, "skycalc"), 0o755)
        env = {k: v for k, v in os.environ.items()
               if not k.startswith("LC_") and k not in ("DISPLAY", "WAYLAND_DISPLAY", "MPLBACKEND")}
        env.update(LANG="fr_FR.UTF-8", PATH=tmp + os.pathsep + env["PATH"])
        examples = [("command-line.md", c) for c in document_examples()] + [("skycalc.1", c) for c in manual_examples()]
        check(len(examples) >= 7, f"examples found: {examples}")
        plotted = 0
        for where, command in examples:
            shown = f"{where}: {command!r}"
            sweep = re.search(r"--droplet ([0-9.]+):([0-9.]+):([0-9.]+)", command)
            if ARGS.emulator and sweep and (Decimal(sweep[2]) - Decimal(sweep[1])) / Decimal(sweep[3]) > 10000:
                continue
            done = subprocess.run(["sh", "-c", command], capture_output=True, env=env, cwd=tmp, timeout=600)
            out = done.stdout.decode("utf-8")
            plot = re.search(r"\|\s*/usr/bin/python3 -c '.*matplotlib.*savefig\(\"(\w+\.png)\"\)'$", command, re.S)
            err = done.stderr.replace(FONT_CACHE, b"", 1) if plot else done.stderr
            check(done.returncode == 0 and err == b"", f"{shown}: status {done.returncode} {done.stderr!r}")
            if plot:
                picture = os.path.join(tmp, plot[1])
                check(os.path.exists(picture) and plotted_picture(picture), f"{shown}: no curve in {plot[1]}")
                # The points of the plot: the size and the total of each of the 191 sizes.
                done = subprocess.run(["sh", "-c", command[:plot.start()]], capture_output=True, env=env, cwd=tmp,
                                      timeout=600)
                points = [line.split() for line in done.stdout.decode("utf-8").splitlines()]
                check(len(points) == 191 and all(len(p) == 2 for p in points), f"{shown}: {len(points)} points")
                check(all(float(x) > 0 and float(y) > 0 for x, y in points), f"{shown}: points {points[:3]}")
                plotted += 1
            elif "> gouttes.csv" in command:
                with open(os.path.join(tmp, "gouttes.csv"), newline="") as f:
                    records = list(csv.reader(f))
                check(len(records) == 1 + 191 * 21, f"{shown}: {len(records)} records")
                check({r[0] for r in records[1:]} == {window_text(str(Decimal(10 + k) / 100), ".") for k in range(191)},
                      f"{shown}: the sizes 0.1 to 2 by 0.01")
            elif written := re.search(r"> (\S+)$", command):
                if written[1] != "/dev/null":
                    # A profile to edit: the fields of one, a layer a line, as a
                    # French spreadsheet reads them (";" and a decimal comma).
                    with open(os.path.join(tmp, written[1]), newline="") as f:
                        records = list(csv.reader(f, delimiter=";"))
                    check(len(records) == 21 and records[0][:3] == ["couche", "li", "tempi"]
                          and records[1][1] == "1111,111111111111", f"{shown}: {len(records)} records, {records[:2]}")
            elif re.search(r"\|\s*jq ", command):
                # An array a size, its figure last: a figure that changes
                # with the size, or the example shows nothing.
                decoder, rows, text, at = json.JSONDecoder(), [], out.strip(), 0
                while at < len(text):
                    row, at = decoder.raw_decode(text, at)
                    rows.append(row)
                    at = len(text) - len(text[at:].lstrip())
                figures = [row[-1] for row in rows]
                check(len(rows) > 1 and len(set(figures)) == len(figures) and 0 not in figures,
                      f"{shown}: {rows}")
            elif "|" in command or "--format" in command or "--atmosphere list" in command:
                # Cut, filtered or another format: it writes something.
                check(out.strip() != "", f"{shown}: no output")
            else:
                check(out.strip() != "", f"{shown}: no output")
                for title, rows in parse_table(out).items():
                    if "taille goutte" in title:
                        figures = [row[k] for row in rows for k in DROPLET_FIELDS if row.get(k, "") != ""]
                        check(any(Decimal(f.replace(",", ".")) != 0 for f in figures),
                              f"{shown}: {title}: every figure of the droplets is 0")
        check(plotted == 2, f"the command line's document's and the manual page's plots: {plotted}")


def no_gui():
    """The program needs no display and links none of Qt's GUI libraries."""
    readelf = shutil.which("readelf")
    if check(readelf is not None, "readelf found"):
        dynamic = subprocess.run([readelf, "-d", ARGS.skycalc], capture_output=True, text=True).stdout
        needed = re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", dynamic)
        check(needed != [], "dynamic section read")
        for library in needed:
            check(not re.search(r"Qt6(Gui|Widgets|OpenGL|Xcb|DBus)|libX|libxcb|libGL|libEGL|wayland", library),
                  f"links {library}")
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    done = subprocess.run(ARGS.emulator + [ARGS.skycalc, "--droplet", "0.5"], capture_output=True, env=env)
    check(done.returncode == 0 and done.stderr == b"" and b"Ondes sonores" in done.stdout,
          f"without a display: {done.returncode} {done.stderr!r}")


def defaults():
    """Without WHAT: all five with a size, the column and the view without; the
    variant is 1 and the format the table."""
    out = skycalc_ok("--droplet", "0.5", env={"LC_ALL": "C"})
    titles = list(dict.fromkeys(title for title, _, _ in table_parts(out)))
    check(titles == ["Couches de la colonne (variante 1)", "Vue de l'atmosphère (variante 1)"] +
          [f"{t} (variante 1), taille goutte 0.5 mm, tgoutte 0.0005 m"
           for t in ("Ondes lumineuses", "Ondes électro-magnétiques", "Ondes sonores")], f"titles {titles}")
    out = skycalc_ok(env={"LC_ALL": "C"})
    check(list(dict.fromkeys(title for title, _, _ in table_parts(out))) ==
          ["Couches de la colonne (variante 1)", "Vue de l'atmosphère (variante 1)"], "no size: column and view")
    check(skycalc_ok("--variant", "1", "view", "column", env={"LC_ALL": "C"}) == out, "explicit variant 1, any order")
    # The variants differ where the clouds form, and only there.
    _, v1 = read_csv(skycalc_ok("column", "--format", "csv"))
    _, v3 = read_csv(skycalc_ok("column", "--format", "csv", "--variant", "3"))
    check(v1[0]["zetah2ols"] == "0" and v3[2]["zetah2ols"] != "0", "variant 3 has clouds in layer 3")
    same = lambda row: {k: v for k, v in row.items() if k != "variante"}
    check(same(v1[19]) == same(v3[19]), "layer 20 is the same in variants 1 and 3")


def written_keys():
    """Every key the program writes: the CSV header of each part alone, and
    of the view beside the profile (where the profile's pression is named
    pression_reference)."""
    keys = []
    for parts in (["column"], ["view"], ["light"], ["radio"], ["sound"], ["profile"], ["view", "profile"]):
        header, _ = read_csv(skycalc_ok("--droplet", "0.5", *parts, "--format", "csv"))
        keys += [key for key in header if key not in keys]
    return keys


def manual():
    """The manual page documents every key the program writes (how it renders
    is the test manual-pages')."""
    page = ARGS.manual
    man = shutil.which("man")
    if not check(man is not None, "man found"):
        return
    env = dict(os.environ, LC_ALL="C.UTF-8", MANROFFSEQ="", MANWIDTH="80")
    done = subprocess.run([man, "-E", "UTF-8", "-l", page], capture_output=True, env=env)
    check(done.returncode == 0, f"man: {done.returncode} {done.stderr!r}")
    text = done.stdout.decode("utf-8")
    # The section COLONNES, up to the next one.
    columns = re.search(r"^COLONNES$(.*?)^\S", text, re.M | re.S)[1]
    for name in written_keys():
        check(re.search(rf"(^|[ ,(]){re.escape(name)}([ ,)]|$)", columns, re.M), f"the manual documents {name}")
    for word in ("--variant", "--droplet", "--format", "--decimal-separator", "--jobs", "--help", "--version"):
        check(word in text, f"the manual documents {word}")
    check(re.search(r"^ *-v, --version$", text, re.M), "the manual documents -v with --version")


def model():
    """docs/model.md names every key the program writes, as `key`, so that
    the meaning of a CSV column or a Python key can be found there."""
    with open(ARGS.model, encoding="utf-8") as f:
        text = f.read()
    for name in written_keys():
        check(f"`{name}`" in text, f"docs/model.md names `{name}`")


def profile():
    """--profile: a variant's printed profile gives the variant's figures; the
    profile in every format; the source named in CSV, JSON and the table; a
    bad file refused with its message; the example profiles."""
    folder = tempfile.mkdtemp()
    strip = lambda rows: [{k: v for k, v in r.items() if k not in ("variante", "profil")} for r in rows]
    every = ["column", "view", "light", "radio", "sound", "--droplet", "0.1:2:0.3", "--droplet", "0.5"]
    for variant in (1, 2, 3):
        printed = skycalc_ok("--variant", str(variant), "profile", "--format", "csv")
        path = os.path.join(folder, f"v{variant}.csv")
        with open(path, "w", encoding="utf-8", newline="") as f:
            f.write(printed)
        header, by_variant = read_csv(skycalc_ok("--variant", str(variant), *every, "--format", "csv"))
        header2, by_profile = read_csv(skycalc_ok("--profile", path, *every, "--format", "csv"))
        check(header == header2 and strip(by_variant) == strip(by_profile),
              f"variant {variant}: its printed profile computes other figures")
        check(all(r["variante"] == "" and r["profil"] == f"v{variant}.csv" for r in by_profile),
              f"variant {variant}: the profile's file named on every row")
        # Printed again from the file: the same profile, now naming its file.
        _, again = read_csv(skycalc_ok("--profile", path, "profile", "--format", "csv"))
        check(strip(again) == strip(read_csv(printed)[1]), f"variant {variant}: the profile printed again")
    header, rows = read_csv(printed)
    check(header == ["couche", "li", "tempi", "zetao2", "zetaco", "zetaco2", "zetanox", "saturation", "pression",
                     "variante", "profil"], f"the profile's fields {header}")
    check([r["pression"] for r in rows] == [""] * 9 + ["30403.275771278186"] + [""] * 10, "the reference pressure")
    check([r["saturation"] for r in rows] == ["1"] * 2 + ["1.052"] * 6 + ["1"] * 12, "variant 3's saturation")

    document = json.loads(skycalc_ok("--profile", path, "profile", "--format", "json"), parse_float=str)
    check(document["profil"] == "v3.csv" and "variante" not in document, f"JSON names the file: {list(document)}")
    check(len(document["couches"]) == 20 and document["couches"][9]["pression"] == "30403.275771278186"
          and "pression" not in document["couches"][0], "JSON's reference pressure")
    table = skycalc_ok("--profile", path, "column", "profile", env={"LC_ALL": "C"})
    titles = list(dict.fromkeys(title for title, _, _ in table_parts(table)))
    check(titles == ["Couches de la colonne (profil v3.csv)", "Profil de la colonne (profil v3.csv)"], f"{titles}")
    # Beside the view, whose "pression" is in bar, the reference pressure has a name of its own.
    header, rows = read_csv(skycalc_ok("--profile", path, "view", "profile", "--format", "csv"))
    check(rows[9]["pression_reference"] == "30403.275771278186" and rows[9]["pression"].startswith("0.304032757712"),
          "view and profile: the two pressures")
    check("saturation" not in read_csv(skycalc_ok("--format", "csv"))[0], "the profile is printed when asked for")

    # A bad file: status 1, its message on standard error, nothing on standard output.
    bad = os.path.join(folder, "mauvais.csv")
    with open(bad, "w", encoding="utf-8", newline="") as f:
        f.write(printed.replace("\r\n3,1111.111111111111,279.03445381007106,", "\r\n3,1111.111111111111,abc,"))
    cases = [
        (["--profile", bad, "column"], 1,
         "skycalc : Profil « mauvais.csv », ligne 4, champ « tempi » : « abc » n'est pas un nombre\n"),
        (["--profile", os.path.join(folder, "absent.csv")], 1,
         "skycalc : Profil « absent.csv » : le fichier ne peut pas être ouvert ("),
        (["--profile"], 2, "valeur manquante après « --profile »"),
        (["--profile="], 2, "nom de fichier vide après « --profile »"),
        # The command line is checked before the file is read.
        (["--profile", bad, "--format", "xml"], 2, "format inconnu"),
    ]
    for args, status, message in cases:
        got, out, err = skycalc(*args, env={"LC_ALL": "C"})
        check(got == status and out == "", f"{args}: status {got}, output {out[:60]!r}")
        check(err.startswith(message) if status == 1 else message in err, f"{args}: {err!r}")

    # Where the decimal separator is a comma, the profile alone is written as a
    # French spreadsheet reads it, and reads back to the same figures; another
    # CSV keeps "," and ".".
    v3 = os.path.join(folder, "v3.csv")
    for env, args in (({"LC_ALL": "C"}, ["--decimal-separator", ","]), ({"LC_ALL": "fr_FR.UTF-8"}, [])):
        french = skycalc_ok(*args, "--variant", "3", "profile", "--format", "csv", env=env)
        check(french.startswith("couche;li;tempi;zetao2;zetaco;zetaco2;zetanox;saturation;pression;variante;profil\r\n"
                                "1;1111,111111111111;289,15571001291164;0,21;"), f"{args} {env}: {french[:150]!r}")
        path = os.path.join(folder, "v3-fr.csv")
        with open(path, "w", encoding="utf-8", newline="") as f:
            f.write(french)
        check(strip(read_csv(skycalc_ok("--profile", path, *every, "--format", "csv"))[1]) ==
              strip(read_csv(skycalc_ok("--profile", v3, *every, "--format", "csv"))[1]),
              f"{args} {env}: the profile written with a decimal comma computes other figures")
        both = skycalc_ok(*args, "--variant", "3", "profile", "column", "--format", "csv", env=env)
        check(both.startswith("couche,li,"), f"{args} {env}: a report beside the profile {both[:40]!r}")

    # Values outside their plausible range: one warning each on standard error,
    # status 0, and the profile used as given.
    rows = [line.split(",") for line in printed.split("\r\n") if line]
    for layer in (6, 7, 8):
        rows[layer][7] = "105.2"
    rows[1][1] = "1e300"
    warned = os.path.join(folder, "pourcent.csv")
    with open(warned, "w", encoding="utf-8", newline="") as f:
        f.write("\r\n".join(",".join(r) for r in rows) + "\r\n")
    status, out, err = skycalc("--profile", warned, "column", "profile", "--format", "csv", env={"LC_ALL": "C"})
    percent = (" : « 105.2 » est hors de la plage plausible 0 … 3 (un multiple de la limite de condensation, pas un "
               "pourcentage) ; valeur acceptée\n")
    check(status == 0 and err ==
          "skycalc : attention : Profil « pourcent.csv », ligne 2, champ « li » : « 1e300 » est hors de la plage "
          "plausible 1 … 20000 m (l'épaisseur d'une couche en m, pas en km) ; valeur acceptée\n" +
          "".join(f"skycalc : attention : Profil « pourcent.csv », ligne {n}, champ « saturation »" + percent
                  for n in (7, 8, 9)), f"warnings: {status} {err!r}")
    _, used = read_csv(out)
    check([r["saturation"] for r in used][5:8] == ["105.2"] * 3 and used[0]["li"] == "1e+300",
          f"the warned profile used as given: {[r['saturation'] for r in used]}")
    # Its figures are those its values give: the warm, supersaturated layers hold
    # water by the hundred times.
    check(float(used[5]["zetah2ols"]) > 0.05, f"cloud water of layer 6: {used[5]['zetah2ols']}")

    # A refusal's computed numbers take the separator in force; the file's texts stay.
    rows = [line.split(",") for line in printed.split("\r\n") if line]
    rows[2][7] = "105.2"
    warm = os.path.join(folder, "chaud.csv")
    with open(warm, "w", encoding="utf-8", newline="") as f:
        f.write("\r\n".join(",".join(r) for r in rows) + "\r\n")
    for args, number in ((["--decimal-separator", ","], "-0,646679091082537"), ([], "-0.646679091082537")):
        status, out, err = skycalc(*args, "--profile", warm, env={"LC_ALL": "C"})
        check(status == 1 and out == "" and err.startswith(
            "skycalc : Profil « chaud.csv », ligne 3, champ « saturation » : « 105.2 » est hors de la plage "
            "plausible 0 … 3") and err.endswith(f"le reste d'azote serait {number}\n"), f"{args}: {err!r}")

    # The example profiles read and compute; the view writes each of their
    # temperatures as a person reads it, the temperature in K less 273.15
    # (in °C: an example's temperature such as 277.15 K, which no double
    # holds, would read 3.99999999999998).
    examples = sorted(name for name in os.listdir(ARGS.profiles) if name.endswith(".csv"))
    check(examples == ["brouillard.csv", "hiver-froid.csv", "nuage-chaud.csv", "pollution.csv"], f"{examples}")
    for name in examples:
        _, rows = read_csv(skycalc_ok("--profile", os.path.join(ARGS.profiles, name), "--droplet", "0.5",
                                      "--format", "csv"))
        check(len(rows) == 41 and rows[0]["profil"] == name, f"{name}: {len(rows)} rows")
        for row in rows[:20]:
            expected = window_text(str(Decimal(row["tempi"]) - Decimal("273.15")), ".")
            check(window_text(row["temperature"], ".") == expected,
                  f"{name}, layer {row['couche']}: {row['tempi']} K reads {window_text(row['temperature'], '.')} °C,"
                  f" not {expected}")


def several_sources():
    """Several sources in one run, in the order given: in CSV the header once,
    then each source's rows, the same bytes as its single run's rows; in JSON
    an array of the single runs' objects; as a table the single runs' blocks
    one after the other."""
    fog = os.path.join(ARGS.profiles, "brouillard.csv")
    sources = [["--variant", "3"], ["--profile", fog], ["--variant", "1"], ["--variant", "3"]]
    for what in (["--droplet", "0.05", "--droplet", "0.1:0.3:0.1", "light", "sound"], ["column", "view", "profile"]):
        singles = [skycalc_ok(*source, *what, "--format", "csv") for source in sources]
        several = skycalc_ok(*[word for source in sources for word in source], *what, "--format", "csv", "--jobs", "3")
        header = singles[0].split("\r\n", 1)[0]
        check(all(single.startswith(header + "\r\n") for single in singles), f"{what}: one header")
        expected = header + "\r\n" + "".join(single.split("\r\n", 1)[1] for single in singles)
        check(several == expected, f"{what}: the several sources' CSV is not the single runs' rows")
        objects = [json.loads(skycalc_ok(*source, *what, "--format", "json")) for source in sources]
        check(json.loads(skycalc_ok(*[w for source in sources for w in source], *what, "--format", "json")) == objects,
              f"{what}: the JSON array is not the single runs' objects")
        tables = [skycalc_ok(*source, *what) for source in sources]
        check(skycalc_ok(*[w for source in sources for w in source], *what) == "\n".join(tables),
              f"{what}: the table is not the single runs' blocks")
    # A source refused among others: nothing written.
    status, out, err = skycalc("--variant", "1", "--profile", os.path.join(ARGS.profiles, "absent.csv"), "column")
    check(status == 1 and out == "" and "absent.csv" in err, f"a missing profile among sources: {status} {err!r}")


GROUPS = {f.__name__: f for f in (window, json_format, table_width, sweep, jobs, errors, help_version, pipe, locale,
                                  clamping, french, no_gui, defaults, manual, model, profile, system_reasons,
                                  several_sources)}


def report():
    for failure in FAILURES[:50]:
        print("FAIL:", failure)
    if len(FAILURES) > 50:
        print(f"... and {len(FAILURES) - 50} more")
    return 1 if FAILURES else 0


def main():
    global ARGS
    # The groups, in order, as CMake's list of tests (one test a group).
    if sys.argv[1:] == ["--list-groups"]:
        print(";".join(GROUPS), end="")
        return 0
    parser = argparse.ArgumentParser()
    parser.add_argument("--skycalc", required=True)
    parser.add_argument("--trace")
    parser.add_argument("--emulator", default="")
    parser.add_argument("--version", default="1.0.0.0")
    parser.add_argument("--manual", help="the manual page, packaging/man/skycalc.1")
    parser.add_argument("--model", help="the model's description, docs/model.md")
    parser.add_argument("--profiles", help="the folder of the example profiles")
    parser.add_argument("--document", help="the command line's document, whose examples the group french runs")
    parser.add_argument("group", choices=sorted(GROUPS))
    ARGS = parser.parse_args()
    ARGS.emulator = [part for part in ARGS.emulator.split("|") if part]
    GROUPS[ARGS.group]()
    return report()


if __name__ == "__main__":
    sys.exit(main())
