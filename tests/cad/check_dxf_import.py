#!/usr/bin/env python3
"""Reads DXF files that an independent writer (ezdxf) made, and Kolbrant's own
drawings, with Kolbrant's importer, and checks the loops it finds.

    check_dxf_import.py LIST_LOOPS KOLBRANT_CALC WRITE_SAMPLES

LIST_LOOPS prints what the importer found in a file as JSON (list_loops.cpp).
Each case below writes one file with ezdxf and states what must be found:
the loops by layer with their area and centroid in millimetres, which are
preselected, the notes. Then every template drawn by `kolbrant-calc --dxf`
and the samples' schedule are read back and compared with the polygon that
ezdxf reads from the same file.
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
    sys.exit("check_dxf_import.py: needs ezdxf (Debian: python3-ezdxf; scripts/test installs it)")

failures = []
CHORD = 0.5  # the importer's default chord error, mm


def check(condition, what):
    if not condition:
        failures.append(what)
    return condition


def area_centroid(points):
    a = cx = cy = 0.0
    for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
        c = x0 * y1 - x1 * y0
        a += c
        cx += (x0 + x1) * c
        cy += (y0 + y1) * c
    return abs(a) / 2, (cx / (3 * a), cy / (3 * a))


def close(a, b, relative):
    return abs(a - b) <= relative * max(abs(a), abs(b), 1.0)


def list_loops(tool, path, *extra):
    ran = subprocess.run([tool, str(path), *extra], capture_output=True, text=True)
    if ran.returncode != 0:
        failures.append(f"{path.name}: list_loops exit {ran.returncode}: {ran.stderr}")
        return None
    return json.loads(ran.stdout)


# The L of the tests: 600 × 600 legs 180 thick, one corner chamfered.
L_POINTS = [(0, 0), (600, 0), (600, 180), (180, 180), (180, 560), (140, 600), (0, 600)]


def transformed(points, scale=1.0, angle=0.0, at=(0, 0), mirror_x=False):
    c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    out = []
    for x, y in points:
        x, y = x * scale, y * scale
        if mirror_x:
            x = -x
        out.append((at[0] + c * x - s * y, at[1] + s * x + c * y))
    return out


# Each case: (name, writer, expectations). A writer takes the path and writes
# the file; the expectations: "loops" as (layer, exact points or (area, centroid,
# tolerance in mm²)), "preselected", "notes", "encoding", "holes".
def polyline_file(version, layer="柱截面"):
    def write(path):
        doc = new(version)
        doc.layers.add(layer)
        msp = doc.modelspace()
        if version == "R12":
            msp.add_polyline2d(L_POINTS, close=True, dxfattribs={"layer": layer})
        else:
            msp.add_lwpolyline(L_POINTS, close=True, dxfattribs={"layer": layer})
        msp.add_text("KZ1 柱", dxfattribs={"layer": layer})
        doc.saveas(path)
    return write


def new(version="R2000"):
    """A drawing in millimetres (ezdxf's own default is metres)."""
    doc = ezdxf.new(version)
    if version != "R12":
        doc.units = 4
    return doc


def gbk_file(path):
    doc = new("R2000")
    doc.encoding = "gbk"  # written as $DWGCODEPAGE ANSI_936
    doc.layers.add("柱截面")
    doc.modelspace().add_lwpolyline(L_POINTS, close=True, dxfattribs={"layer": "柱截面"})
    doc.saveas(path)
    check("柱截面".encode("gbk") in path.read_bytes(), "gbk.dxf: ezdxf wrote no GBK layer name")


def rounded_rectangle(path):
    # 400 × 600, corners of radius 50, as lines and arcs in no order, some
    # lines drawn backwards, on a layer of their own; an axis line crossing.
    doc = new("R2000")
    msp = doc.modelspace()
    a = {"layer": "柱"}
    msp.add_arc((350, 550), 50, 0, 90, dxfattribs=a)
    msp.add_line((400, 50), (400, 550), dxfattribs=a)
    msp.add_arc((50, 50), 50, 180, 270, dxfattribs=a)
    msp.add_line((350, 600), (50, 600), dxfattribs=a)
    msp.add_arc((350, 50), 50, 270, 360, dxfattribs=a)
    msp.add_line((0, 550), (0, 50), dxfattribs=a)
    msp.add_arc((50, 550), 50, 90, 180, dxfattribs=a)
    msp.add_line((350, 0), (50, 0), dxfattribs=a)
    msp.add_line((-100, 300), (500, 300), dxfattribs={"layer": "轴线"})
    doc.saveas(path)


ROUNDED_AREA = 400 * 600 - (4 - math.pi) * 50 ** 2


def slot(path):
    # A slot: two half circles as bulges, 300 between their centres, radius 100.
    doc = new("R2018")
    doc.modelspace().add_lwpolyline([(0, 0, 0, 0, 0), (300, 0, 0, 0, 1), (300, 200, 0, 0, 0),
                                     (0, 200, 0, 0, 1)], format="xyseb", close=True,
                                    dxfattribs={"layer": "柱"})
    doc.saveas(path)


SLOT_AREA = 300 * 200 + math.pi * 100 ** 2


def hollow(path):
    # A hollow column: the outline and its hole on 柱, bars drawn as circles
    # on 钢筋 inside, a stirrup as a closed polyline on 钢筋.
    doc = new("R2000")
    msp = doc.modelspace()
    msp.add_lwpolyline([(0, 0), (800, 0), (800, 800), (0, 800)], close=True, dxfattribs={"layer": "柱"})
    msp.add_lwpolyline([(200, 200), (600, 200), (600, 600), (200, 600)], close=True,
                       dxfattribs={"layer": "柱"})
    for x, y in [(50, 50), (750, 50), (750, 750), (50, 750)]:
        msp.add_circle((x, y), 12.5, dxfattribs={"layer": "钢筋"})
    msp.add_lwpolyline([(30, 30), (770, 30), (770, 770), (30, 770)], close=True,
                       dxfattribs={"layer": "钢筋"})
    doc.saveas(path)


def blocks(path):
    # The L on layer 0 in block A; B holds A twice as large, turned 90°;
    # model space inserts B mirrored (x scale -1) on 柱, which A's lines take.
    doc = new("R2000")
    a = doc.blocks.new(name="A", base_point=(0, 0))
    a.add_lwpolyline(L_POINTS, close=True)
    b = doc.blocks.new(name="B", base_point=(100, 0))
    b.add_blockref("A", (0, 0), dxfattribs={"xscale": 2, "yscale": 2, "rotation": 90})
    doc.modelspace().add_blockref("B", (1000, 500), dxfattribs={"xscale": -1, "layer": "柱"})
    doc.saveas(path)


def blocks_expected():
    inner = transformed(L_POINTS, scale=2, angle=90)
    # B's base point (100, 0) goes to the insertion point; x mirrored there.
    return [(1000 - (x - 100), 500 + y) for x, y in inner]


def array(path):
    doc = new("R2000")
    blk = doc.blocks.new(name="KZ")
    blk.add_lwpolyline([(0, 0), (100, 0), (100, 100), (0, 100)], close=True)
    ref = doc.modelspace().add_blockref("KZ", (0, 0), dxfattribs={"layer": "柱"})
    ref.grid(size=(2, 3), spacing=(500, 400))
    doc.saveas(path)


def mirrored_arc(path):
    # A half disc whose arc is drawn seen from below (extrusion 0,0,-1): its
    # centre (-200, 0) there is (200, 0) in the drawing.
    doc = new("R2000")
    msp = doc.modelspace()
    msp.add_arc((-200, 0), 100, 0, 180, dxfattribs={"layer": "柱", "extrusion": (0, 0, -1)})
    msp.add_line((100, 0), (300, 0), dxfattribs={"layer": "柱"})
    doc.saveas(path)


def units(code, scale):
    def write(path):
        doc = ezdxf.new("R2000")
        doc.header["$INSUNITS"] = code
        doc.modelspace().add_lwpolyline([(x * scale, y * scale) for x, y in L_POINTS], close=True)
        doc.saveas(path)
    return write


def open_only(path):
    doc = new("R2000")
    msp = doc.modelspace()
    msp.add_lwpolyline([(0, 0), (600, 0), (600, 180)], dxfattribs={"layer": "柱"})
    msp.add_lwpolyline([(600, 181), (0, 181), (0, 10)], dxfattribs={"layer": "柱"})
    doc.saveas(path)


def exact(points, layer):
    area, centroid = area_centroid(points)
    return (layer, area, centroid, 1e-9)


CASES = [
    ("R12", polyline_file("R12"), {"loops": [exact(L_POINTS, "柱截面")], "preselected": [0],
                                   "encoding": "CP1252", "release": "R12"}),
    ("R2000", polyline_file("R2000"), {"loops": [exact(L_POINTS, "柱截面")], "preselected": [0],
                                       "release": "R2000"}),
    ("R2018", polyline_file("R2018"), {"loops": [exact(L_POINTS, "柱截面")], "preselected": [0],
                                       "encoding": "UTF-8", "release": "R2018"}),
    ("gbk", gbk_file, {"loops": [exact(L_POINTS, "柱截面")], "encoding": "CP936"}),
    ("lines-and-arcs", rounded_rectangle,
     {"loops": [("柱", ROUNDED_AREA, (200, 300), 2 * math.pi * 50 * CHORD)], "preselected": [0],
      "notes": ["OpenEnds"]}),
    ("bulges", slot, {"loops": [("柱", SLOT_AREA, (150, 100), 2 * math.pi * 100 * CHORD)]}),
    ("hollow", hollow,
     {"loops": [exact([(0, 0), (800, 0), (800, 800), (0, 800)], "柱"),
                exact([(30, 30), (770, 30), (770, 770), (30, 770)], "钢筋"),
                exact([(200, 200), (600, 200), (600, 600), (200, 600)], "柱")]
               + [("钢筋", math.pi * 12.5 ** 2, c, 2 * math.pi * 12.5 * CHORD)
                  for c in [(50, 50), (750, 50), (750, 750), (50, 750)]],
      "preselected": [0, 2], "holes": 1, "section_area_m2": (800 * 800 - 400 * 400) / 1e6}),
    ("blocks", blocks, {"loops": [exact(blocks_expected(), "柱")], "preselected": [0]}),
    ("array", array, {"loops": [exact([(x, y), (x + 100, y), (x + 100, y + 100), (x, y + 100)], "柱")
                                for y in (0, 500) for x in (0, 400, 800)]}),
    ("mirrored-arc", mirrored_arc,
     {"loops": [("柱", math.pi * 100 ** 2 / 2, (200, 400 / (3 * math.pi)), math.pi * 100 * CHORD)]}),
    ("metres", units(6, 0.001), {"loops": [exact(L_POINTS, "0")]}),
    ("centimetres", units(5, 0.1), {"loops": [exact(L_POINTS, "0")]}),
    ("inches", units(1, 1), {"loops": [exact(L_POINTS, "0")], "notes": ["UnitsUnknown"],
                             "mm_per_unit": None}),
    ("open-only", open_only, {"loops": [], "preselected": [], "notes": ["OpenEnds"]}),
]


def check_case(name, found, expected):
    loops = found["loops"]
    wanted = expected["loops"]
    if not check(len(loops) == len(wanted),
                 f"{name}: {len(loops)} loops {[l['layer'] for l in loops]}, expected {len(wanted)}"):
        return
    # Loops come largest first; those of one area in the order of the file.
    remaining = list(loops)
    for layer, area, centroid, tolerance in wanted:
        match = [l for l in remaining if l["layer"] == layer
                 and (close(l["area"], area, tolerance) if tolerance < 1
                      else 0 <= area - l["area"] <= tolerance)
                 and all(abs(a - b) <= (1e-9 * 1000 if tolerance < 1 else 1) for a, b in zip(l["centroid"], centroid))]
        if check(match, f"{name}: no loop on {layer!r} of area {area} about {centroid}; found "
                        f"{[(l['layer'], l['area'], l['centroid']) for l in remaining]}"):
            remaining.remove(match[0])
    if "preselected" in expected:
        check(found["preselected"] == expected["preselected"],
              f"{name}: preselected {found['preselected']}, expected {expected['preselected']}")
    for key in ("encoding", "release"):
        if key in expected:
            check(found[key] == expected[key], f"{name}: {key} {found[key]}, expected {expected[key]}")
    if "mm_per_unit" in expected:
        check(found["units"]["mm_per_unit"] == expected["mm_per_unit"],
              f"{name}: units {found['units']}")
    notes = found["notes"] + found["loop_notes"]
    check(sorted(n for n in notes if n != "UnitsAssumed") == sorted(expected.get("notes", [])),
          f"{name}: notes {notes}, expected {expected.get('notes', [])}")
    if "holes" in expected:
        check(found["section"]["holes"] == expected["holes"], f"{name}: section {found['section']}")
        check(close(found["section"]["area_m2"], expected["section_area_m2"], 1e-12),
              f"{name}: section {found['section']}")


def written_polygon(path, layer):
    """The outline as ezdxf reads it from a drawing: the closed polyline on `layer`."""
    doc, _ = recover.readfile(str(path))  # dxflib's objects name no owners, which it mends
    lines = [e for e in doc.modelspace() if e.dxftype() == "LWPOLYLINE" and e.dxf.layer == layer]
    return [(p[0], p[1]) for p in lines[0].get_points("xy")] if len(lines) == 1 else None


def round_trip(tool, calc, folder):
    shapes = ["L", "T", "I", "channel", "Z", "cross"]
    variants = [["L", "TL1=800", "TL2=450.5", "TT1=250"], ["T", "TL1=150", "TL2=400", "TT2=220"],
                ["Z", "TL1=300", "TL2=900", "TT1=150"], ["cross", "TL1=1000", "TT2=250"],
                ["L", "TT1=0"]]
    for args in [[s] for s in shapes] + variants:
        name = "-".join(args)
        path = folder / f"calc-{name}.dxf"
        ran = subprocess.run([calc, "--dxf", str(path), *args], capture_output=True, text=True)
        if not check(ran.returncode == 0, f"kolbrant-calc --dxf {name}: {ran.returncode} {ran.stderr}"):
            continue
        polygon = written_polygon(path, "截面")
        found = list_loops(tool, path)
        if not check(polygon is not None and found, f"{name}: no outline read back"):
            continue
        area, centroid = area_centroid(polygon)
        loops = found["loops"]
        check(found["preselected"] == [0] and loops[0]["layer"] == "截面"
              and close(loops[0]["area"], area, 1e-9)
              and all(close(a, b, 1e-9) for a, b in zip(loops[0]["centroid"], centroid))
              and close(found["section"]["area_m2"], area / 1e6, 1e-9)
              and found["section"]["origin"] == [0, 0],
              f"{name}: read back {loops[:1]} {found.get('section')}, written {area} {centroid}")
        check(len(loops) == 1, f"{name}: {len(loops)} loops in the drawing of one section")


def calc_lines(calc, *args):
    """kolbrant-calc's NAME<TAB>VALUE<TAB>UNIT lines as numbers by name, or None."""
    ran = subprocess.run([calc, *args], capture_output=True, text=True)
    if not check(ran.returncode == 0, f"kolbrant-calc {' '.join(args)}: {ran.returncode} {ran.stderr}"):
        return None
    values = {}
    for line in ran.stdout.splitlines():
        name, value, _ = line.split("\t")
        try:
            values[name] = float(value)
        except ValueError:
            pass
    return values


def outline_text(points):
    return " ".join(f"{u!r},{v!r}" for u, v in points)


# Everything --from-dxf shares with the section it read: the area, the centroid in the drawing's
# coordinates, the second moments and the principal ones.
SHARED = ["A", "x", "y", "Ix", "Iy", "Ixy", "I1", "I2"]


def same_section(name, found, wanted, keys=SHARED):
    if found is None or wanted is None:
        return
    for key in keys:
        a, b = found.get(key), wanted.get(key)
        scale = max(abs(wanted.get("Ix", 0)), abs(wanted.get("Iy", 0))) if key == "Ixy" else 0
        check(a is not None and b is not None and abs(a - b) <= 1e-9 * max(abs(b), scale),
              f"{name}: {key} read back {a}, written {b}")


def from_dxf(calc, folder):
    """Every template drawn by --dxf and read back by --from-dxf; ezdxf's files in R12, R2000 and
    R2018 with a Chinese layer name; all against the polygon of the outline as written."""
    variants = [["L"], ["T"], ["I"], ["channel"], ["Z"], ["cross"], ["L", "TL1=800", "TT1=250"],
                ["Z", "TL1=300", "TL2=900", "TT1=150"], ["L", "TT1=0"]]
    for args in variants:
        name = "from-dxf-" + "-".join(args)
        path = folder / f"{name}.dxf"
        if calc_lines(calc, "--dxf", str(path), *args, "concrete=C30", "steel=HRB400",
                      "bars=14C20") is None:
            continue
        polygon = written_polygon(path, "截面")
        if not check(polygon is not None, f"{name}: no outline"):
            continue
        found = calc_lines(calc, "--from-dxf", str(path))
        same_section(name, found, calc_lines(calc, "polygon", "outline=" + outline_text(polygon)))
        # The template's own geometry: the moments about its centroid do not depend on the origin.
        same_section(name + " (template)", found, calc_lines(calc, *args), ["Ixy", "I1", "I2"])
    for version in ["R12", "R2000", "R2018"]:
        path = folder / f"from-dxf-{version}.dxf"
        polyline_file(version)(path)
        found = calc_lines(calc, "--from-dxf", str(path), "layer=柱截面")
        same_section(f"from-dxf {version}", found,
                     calc_lines(calc, "polygon", "outline=" + outline_text(L_POINTS)))


def schedule(tool, samples, folder):
    subprocess.run([samples, str(folder / "samples")], check=True)
    manifest = json.loads((folder / "samples" / "manifest.json").read_text(encoding="utf-8"))
    drawn = manifest["schedule"]["drawn"]
    found = list_loops(tool, folder / "samples" / "schedule.dxf")
    if not found:
        return
    outlines = sorted(l["area"] for l in found["loops"] if l["layer"] == "截面")
    wanted = sorted(row["section"]["area_mm2"] for row in drawn)
    check(len(outlines) == len(wanted) and all(close(a, b, 1e-9) for a, b in zip(outlines, wanted)),
          f"schedule: outlines of {outlines} mm², the rows have {wanted}")


def main():
    tool, calc, samples = sys.argv[1:4]
    with tempfile.TemporaryDirectory() as folder:
        folder = Path(folder)
        for name, write, expected in CASES:
            path = folder / f"{name}.dxf"
            write(path)
            found = list_loops(tool, path)
            if found is None:
                continue
            if check("problem" not in found, f"{name}: {found.get('english')}"):
                check_case(name, found, expected)
        round_trip(tool, calc, folder)
        from_dxf(calc, folder)
        schedule(tool, samples, folder)
    for failure in failures:
        print("FAIL", failure)
    print(f"check_dxf_import.py: {len(CASES)} files by ezdxf, the templates by kolbrant-calc and a "
          f"schedule read back, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
