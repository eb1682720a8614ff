#!/usr/bin/env python3
"""Reads Kolbrant's DXF drawings back with ezdxf, an independent reader, and
checks them against what each must hold.

    check_dxf.py WRITE_SAMPLES [KOLBRANT_CALC]

runs the samples writer into a temporary folder, then checks every drawing it
wrote against its manifest, and with KOLBRANT_CALC the same sections drawn by
`kolbrant-calc --dxf`: for each section one closed polyline on 截面 with
the outline's corners in millimetres and the area A; a dimension for each
input measuring the input (none for a leg of no thickness); the centroid, the axes, the text; and for the
schedule one block per drawn row, inserted once, with its id written under it;
and a polygon with a hole drawn by `kolbrant-calc --dxf`.
"""

import json
import math
import subprocess
import sys
import tempfile
from pathlib import Path

try:
    import ezdxf
    from ezdxf import recover
except ImportError:
    sys.exit("check_dxf.py: needs ezdxf (Debian: python3-ezdxf; scripts/test installs it)")

LAYERS = ["截面", "形心轴", "主轴", "尺寸"]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
    return condition


def close(a, b, tolerance):
    return abs(a - b) <= tolerance


def shoelace(points):
    return sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(points, points[1:] + points[:1])) / 2


def read(path):
    # The strict reader: a file it refuses, or one its audit has to mend, fails.
    try:
        doc = ezdxf.readfile(str(path))
    except Exception as e:  # noqa: BLE001 - any refusal is the failure reported
        check(False, f"{path.name}: the strict reader refuses it: {e}")
        doc, _ = recover.readfile(str(path))
        return doc
    auditor = doc.audit()
    check(not auditor.fixes, f"{path.name}: the audit mends {[f.message for f in auditor.fixes][:5]}")
    check(not auditor.errors, f"{path.name}: {[e.message for e in auditor.errors][:5]}")
    check_extents(doc, path.name)
    check(doc.dxfversion == "AC1015", f"{path.name}: version {doc.dxfversion}")
    check(doc.header.get("$INSUNITS") == 4, f"{path.name}: not in millimetres")
    for layer in LAYERS:
        check(layer in doc.layers, f"{path.name}: no layer {layer}")
    font = doc.styles.get("Standard").dxf.font
    check(font == "simsun.ttc", f"{path.name}: text style font {font!r}")
    return doc


def points_of(entity, doc, depth=0):
    """The points that an entity reaches, blocks taken where they are inserted."""
    kind = entity.dxftype()
    if kind == "LINE":
        return [entity.dxf.start, entity.dxf.end]
    if kind == "LWPOLYLINE":
        return [ezdxf.math.Vec3(p[0], p[1], 0) for p in entity.get_points("xy")]
    if kind in ("CIRCLE", "ARC"):
        c, r = entity.dxf.center, entity.dxf.radius
        return [c + (r, 0), c - (r, 0), c + (0, r), c - (0, r)]
    if kind in ("TEXT", "POINT"):
        return [entity.dxf.align_point if kind == "TEXT" and entity.dxf.hasattr("align_point")
                else (entity.dxf.insert if kind == "TEXT" else entity.dxf.location)]
    if kind == "MTEXT":
        return [entity.dxf.insert]
    if kind == "DIMENSION":
        return [entity.dxf.defpoint, entity.dxf.defpoint2, entity.dxf.defpoint3, entity.dxf.text_midpoint]
    if kind == "INSERT" and depth < 4:
        block = doc.blocks.get(entity.dxf.name)
        return [entity.dxf.insert + p for e in block for p in points_of(e, doc, depth + 1)]
    return []


def check_extents(doc, name):
    low, high = doc.header.get("$EXTMIN"), doc.header.get("$EXTMAX")
    if not check(low is not None and high is not None, f"{name}: no $EXTMIN/$EXTMAX"):
        return
    slack = 1e-6 * max(1.0, abs(high[0] - low[0]), abs(high[1] - low[1]))
    for e in doc.modelspace():
        for p in points_of(e, doc):
            check(low[0] - slack <= p[0] <= high[0] + slack and low[1] - slack <= p[1] <= high[1] + slack,
                  f"{name}: {e.dxftype()} reaches {p[0]:.3f},{p[1]:.3f} outside the extents {low}–{high}")
    for var in ("$DIMSCALE", "$DIMTXT", "$DIMASZ"):
        check(doc.header.get(var, 0) > 0, f"{name}: no {var}")


def on(entities, kind, layer):
    return [e for e in entities if e.dxftype() == kind and e.dxf.layer == layer]


def check_section(doc, entities, section, where):
    # The outline.
    outlines = on(entities, "LWPOLYLINE", "截面")
    if not check(len(outlines) == 1, f"{where}: {len(outlines)} polylines on 截面"):
        return
    outline = outlines[0]
    check(outline.closed, f"{where}: the outline is not closed")
    corners = [(p[0], p[1]) for p in outline.get_points("xy")]
    expected = [tuple(c) for c in section["corners"]]
    check(len(corners) == len(expected)
          and all(close(a[0], b[0], 1e-6) and close(a[1], b[1], 1e-6)
                  for a, b in zip(corners, expected)),
          f"{where}: corners {corners}, expected {expected}")
    area = shoelace(corners)
    check(close(area, section["area_mm2"], section["area_mm2"] * 1e-12),
          f"{where}: area {area} mm², the window computes {section['area_mm2']}")
    a_text = next(p for p in section["properties"] if p.startswith("A = ")).split()[2]
    check(close(area / 1e6, float(a_text), float(a_text) * 1e-9),
          f"{where}: area {area} mm², A = {a_text} m²")
    check(min(c[0] for c in corners) == 0 and min(c[1] for c in corners) == 0,
          f"{where}: the origin is not the lower left corner")

    # The centroid and its axes, the principal axes through it.
    points = on(entities, "POINT", "形心轴")
    if check(len(points) == 1, f"{where}: {len(points)} centroids"):
        c = points[0].dxf.location
        axes = on(entities, "LINE", "形心轴")
        check(len(axes) == 2 and any(close(l.dxf.start.y, c.y, 1e-9) and close(l.dxf.end.y, c.y, 1e-9) for l in axes)
              and any(close(l.dxf.start.x, c.x, 1e-9) and close(l.dxf.end.x, c.x, 1e-9) for l in axes),
              f"{where}: the centroidal axes are not X and Y through the centroid")
        principal = on(entities, "LINE", "主轴")
        if check(len(principal) == 2, f"{where}: {len(principal)} principal axes"):
            d = [l.dxf.end - l.dxf.start for l in principal]
            check(abs(d[0].normalize().dot(d[1].normalize())) < 1e-9, f"{where}: principal axes not square")
            for l in principal:
                middle = (l.dxf.start + l.dxf.end) / 2
                check(middle.isclose(c, abs_tol=1e-6), f"{where}: a principal axis misses the centroid")

    # A dimension for each input, measuring it; none for a leg of no thickness.
    dimensions = on(entities, "DIMENSION", "尺寸")
    measured = sorted(d.get_measurement() for d in dimensions)
    inputs = sorted(section["measured"])
    check(len(measured) == len(inputs) and all(close(m, i, 1e-9) for m, i in zip(measured, inputs)),
          f"{where}: dimensions measure {measured}, the inputs are {inputs}")
    for d in dimensions:
        picture = doc.blocks.get(d.dxf.geometry)
        if check(picture is not None, f"{where}: a dimension without its picture"):
            texts = [t.dxf.text for t in picture if t.dxftype() == "TEXT"]
            shown = f"{d.get_measurement():.2f}".rstrip("0").rstrip(".")
            check(texts == [shown], f"{where}: a dimension of {shown} shows {texts}")

    # The shape and its properties, in Chinese as typed.
    texts = [t.plain_text() for t in on(entities, "MTEXT", "尺寸")]
    wanted = "\n".join([section["title"]] + section["properties"])
    check(texts == [wanted], f"{where}: text {texts}, expected {wanted!r}")


def check_polygon(drawn):
    # A polygon typed clockwise with a hole typed counter-clockwise: drawn as
    # two closed polylines, each from its lowest corner at the left, the
    # outline counter-clockwise and the hole clockwise; no dimensions.
    ran = subprocess.run([sys.argv[2], "--dxf", str(drawn), "polygon",
                          "outline=100,100 100,700 700,700 700,100",
                          "hole=300,300 500,300 500,500 300,500"], capture_output=True, text=True)
    where = "kolbrant-calc --dxf polygon"
    if not check(ran.returncode == 0 and ran.stderr == "", f"{where}: {ran.returncode} {ran.stderr}"):
        return
    doc = read(drawn)
    entities = list(doc.modelspace())
    rings = [[(p[0], p[1]) for p in e.get_points("xy")] for e in on(entities, "LWPOLYLINE", "截面")]
    check(rings == [[(0, 0), (600, 0), (600, 600), (0, 600)],
                    [(200, 200), (200, 400), (400, 400), (400, 200)]], f"{where}: rings {rings}")
    check(all(e.closed for e in on(entities, "LWPOLYLINE", "截面")), f"{where}: a ring not closed")
    text = [t.plain_text() for t in on(entities, "MTEXT", "尺寸")]
    check(text == ["多边形截面\nA = 0.32 m2\nIx = 0.0106666666666667 m4\nIy = 0.0106666666666667 m4"], f"{where}: text {text}")
    check(not on(entities, "DIMENSION", "尺寸"), f"{where}: dimensions of no input")


def main():
    samples = Path(sys.argv[1])
    with tempfile.TemporaryDirectory() as folder:
        folder = Path(folder)
        subprocess.run([str(samples), str(folder)], check=True)
        manifest = json.loads((folder / "manifest.json").read_text(encoding="utf-8"))

        for entry in manifest["sections"]:
            doc = read(folder / entry["file"])
            check_section(doc, list(doc.modelspace()), entry["section"], entry["file"])
            if len(sys.argv) > 2:
                section = entry["section"]
                drawn = folder / ("calc-" + entry["file"])
                typed = [f"{field}={value!r}" for field, value in section["inputs"].items()]
                ran = subprocess.run([sys.argv[2], "--dxf", str(drawn), section["shape"]] + typed,
                                     capture_output=True, text=True)
                where = "kolbrant-calc --dxf " + entry["file"]
                if check(ran.returncode == 0 and ran.stderr == "", f"{where}: {ran.returncode} {ran.stderr}"):
                    doc = read(drawn)
                    check_section(doc, list(doc.modelspace()), section, where)

        schedule = manifest["schedule"]
        doc = read(folder / schedule["file"])
        model = list(doc.modelspace())
        inserts = [e for e in model if e.dxftype() == "INSERT"]
        labels = {t.dxf.text: t for t in model if t.dxftype() == "TEXT"}
        check(len(inserts) == len(schedule["drawn"]),
              f"schedule: {len(inserts)} inserts for {len(schedule['drawn'])} drawn rows")
        for row in schedule["drawn"]:
            where = f"schedule {row['id']}"
            block = doc.blocks.get(row["block"])
            if not check(block is not None, f"{where}: no block {row['block']!r}"):
                continue
            check_section(doc, list(block), row["section"], where)
            placed = [i for i in inserts if i.dxf.name == row["block"]]
            label = labels.get(row["id"])
            if check(len(placed) == 1 and label is not None, f"{where}: inserted {len(placed)} times, label {label}"):
                lowest = min(placed[0].dxf.insert.y + c[1] for c in row["section"]["corners"])
                check(label.dxf.insert.y < lowest, f"{where}: the id is not under the section")
        for id in schedule["left_out"]:
            check(id not in labels and id not in doc.blocks, f"schedule: the left out row {id} is drawn")

        if len(sys.argv) > 2:
            check_polygon(Path(folder) / "polygon.dxf")

    for failure in failures:
        print("FAIL", failure)
    print(f"check_dxf.py: {len(manifest['sections'])} sections "
          f"{'twice (kolbrant-calc too) ' if len(sys.argv) > 2 else ''}and a schedule of "
          f"{len(schedule['drawn'])} read back, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
