#!/usr/bin/env python3
"""Prints the table of scripts/bench from its figures: "name value" lines,
times in ns (Google Benchmark), µs (presses) or ms (start-ups), memory in KiB.
Every figure stands beside its floor from the same run."""
import sys
import unicodedata

figures = {}
with open(sys.argv[1], encoding="utf-8") as f:
    for line in f:
        name, value = line.split()
        figures[name] = float(value)
runs, machine = sys.argv[2], sys.argv[3]


def width(text):
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in text)


def pad(text, columns, right=False):
    space = " " * max(columns - width(text), 0)
    return space + text if right else text + space


def row(what, value, floor=None, unit="", scale=1.0, goal=""):
    if value is None:
        return
    cells = [pad(what, 44), pad(f"{value / scale:.2f} {unit}", 11, True)]
    cells.append(pad(f"{floor / scale:.2f} {unit}" if floor else "", 11, True))
    cells.append(pad(f"{value / floor:.2f}×" if floor else "", 7, True))
    print(" ".join(cells) + ("  " + goal if goal else ""))


def verdict(value, limit):
    return "met" if value <= limit else "missed"


print(f"Kolbrant benchmarks, {machine}; every ratio against the floor of this run")
print()
print(" ".join([pad("measure", 44), pad("Kolbrant", 11, True), pad("floor", 11, True),
                pad("ratio", 7, True)]) + "  goal")
for shape in ["L", "T", "I", "channel", "Z", "cross"]:
    compute = figures.get(f"ComputeWithoutLog/{shape}")
    floor = figures.get(f"TextFloor/{shape}")
    if compute is None:
        continue
    row(f"Compute, {shape}, as the window runs it", compute, floor, "µs", 1000,
        f"< 2 µs: {verdict(compute, 2000)}")
    row("  the same with the write log of the tests", figures.get(f"Compute/{shape}"), None,
        "µs", 1000)
    text = figures.get(f"TextWork/{shape}")
    if text is not None:
        row(f"  its field texts alone ({100 * text / compute:.0f} % of it)", text, floor, "µs",
            1000)
for shape in ["L", "T", "I", "channel", "Z", "cross"]:
    row(f"evaluate(), {shape}: Compute, geometry, properties", figures.get(f"Evaluate/{shape}"),
        figures.get(f"ComputeWithoutLog/{shape}"), "µs", 1000)
row("evaluate(), every template in turn", figures.get("EvaluateInTurn/all"),
    figures.get("ComputeInTurn/all"), "µs", 1000)
properties = figures.get("PolygonProperties/1000x11")
if properties is not None:
    row("properties, 1,000 corners and 10 holes of 1,000", properties,
        figures.get("PolygonShoelaceFloor/1000x11"), "µs", 1000,
        f"< 50 µs: {verdict(properties, 50000)}")
    row("check(), the same polygon", figures.get("PolygonCheck/1000x11"),
        figures.get("PolygonShoelaceFloor/1000x11"), "µs", 1000)
for text in ["600", "0.1836", "213.529411764706", "0.00540527294117647"]:
    row(f"read_number \"{text}\"", figures.get(f"ReadNumber/{text}"),
        figures.get(f"ReadNumberFloor/{text}"), "ns")
for text in ["600", "0.1836", "0.213529411764706", "0.00540527294117647"]:
    row(f"write_number → \"{text}\"", figures.get(f"WriteNumber/{text}"),
        figures.get(f"WriteNumberFloor/{text}"), "ns")
loops = figures.get("DxfLoops")
if loops is not None:
    dxflib = figures.get("DxfFloorDxflib")
    row("DXF of 10 MB, 50 000 entities: loops listed", loops, dxflib, "ms", 1e6,
        f"< 1 s: {verdict(loops, 1e9)}")
    row("  the same read, no loops sought", figures.get("DxfRead"), dxflib, "ms", 1e6)
    row("  its bytes alone", figures.get("DxfFloorBytes"), None, "ms", 1e6)
for case, what in [("squares", "80 000 squares in one outline"),
                   ("grid", "grid of 200 × 200 lines")]:
    row(f"DXF, {what}: listed", figures.get(f"DxfManyLoops/{case}"),
        figures.get(f"DxfManyLoopsFloor/{case}"), "ms", 1e6)
# The capacity: each figure beside one strain plane's forces on the same
# section, the unit the searches are made of (the ratio counts them). The
# schedule-sized run splits its time by the planes and directions its
# searches took, at the costs measured on its own sections.
for shape in ["L", "T", "cross", "Z", "rectangle"]:
    plane = figures.get(f"CapacityPlane/{shape}")
    verdict_ns = figures.get(f"CapacityVerdict/{shape}")
    if verdict_ns is None:
        continue
    row(f"capacity: one load's verdict, {shape}", verdict_ns, plane, "µs", 1000,
        f"< 2 ms: {verdict(verdict_ns, 2e6)}")
    interaction = figures[f"CapacityInteraction/{shape}"]
    row(f"capacity: 72 × 40 interaction, {shape}", interaction, plane, "µs", 1000,
        f"< 50 ms: {verdict(interaction, 50e6)}")
    row("  one direction prepared", figures.get(f"CapacityDirection/{shape}"), plane, "µs", 1000)
    row(f"capacity tab: 3 loads checked and both pictures, {shape}",
        figures.get(f"CapacityPictures/{shape}"), verdict_ns, "ms", 1e6)
run = {k.split("/", 1)[1]: v for k, v in figures.items() if k.startswith("capacity_run/")}
if run:
    total = run["total_s"]
    row(f"capacity: {run['sections']:.0f} sections × 3 loads, one core", total * 1e9, None, "s",
        1e9, f"< 30 s: {verdict(total, 30)}")
    loads = run["loads"]
    integral = run["planes"] * run["path_plane_ns"] * 1e-9
    prepared = run["directions"] * run["direction_ns"] * 1e-9
    print(f"  of which making the sections {100 * run['make_s'] / total:.0f} %, the loads' "
          f"searches {100 * run['check_s'] / total:.0f} %: {run['planes'] / loads:.0f} strain "
          f"planes a load ({100 * integral / total:.0f} %), {run['directions'] / loads:.0f} "
          f"directions ({100 * prepared / total:.0f} %), the rest the searches' bookkeeping "
          f"and planes dearer than the path's average "
          f"({100 * (run['check_s'] - integral - prepared) / total:.0f} %); "
          f"{run['not_converged']:.0f} searches did not converge")
for shape in ["L", "T", "I", "channel", "Z", "cross"]:
    rc = figures.get(f"Reinforcement/{shape}")
    row(f"reinforcement results, {shape}, bars by the rule", rc,
        figures.get(f"ReinforcementFloor/{shape}"), "µs", 1000,
        f"< 2 µs: {verdict(rc, 2000)}" if rc is not None else "")
row("reinforcement inputs of a row read", figures.get("ReadReinforcement"), None, "µs", 1000)
for shape in ["L", "T", "I", "channel", "Z", "cross"]:
    row(f"press 计算, {shape} (median)", figures.get(f"press/{shape}"),
        figures.get("press/floor"), "ms", 1000)
details, calculator = figures.get("details/open"), figures.get("details/calculator")
if details is not None:
    row("详细 after 计算, to the first paint (median)", details, calculator, "ms", 1000,
        f"≤ 2×: {verdict(details, 2 * calculator)}")
    pdf = figures["details/pdf"]
    row("calculation sheet to PDF (median)", pdf, figures["details/pdf_floor"], "ms", 1000,
        f"< 300 ms: {verdict(pdf, 300000)}")
start, start_floor = figures.get("start/kolbrant"), figures.get("start/startup_floor")
if start is not None:
    row(f"start-up to first paint (median of {runs})", start, start_floor, "ms", 1,
        f"≤ 1.2×: {verdict(start, 1.2 * start_floor)}")
    memory, memory_floor = figures["memory/kolbrant"], figures["memory/startup_floor"]
    row(f"peak memory (median of {runs})", memory, memory_floor, "MiB", 1024,
        f"≤ 1.2×: {verdict(memory, 1.2 * memory_floor)}")
    row(f"processor time of a run (median of {runs})", figures["cpu/kolbrant"],
        figures["cpu/startup_floor"], "ms")
print()
print("Floors: Compute, the same reads and writes through bare std::from_chars and")
print("std::to_chars (15 digits); evaluate(), the Compute procedure alone; a polygon,")
print("one pass of the shoelace sum over its corners; DXF, dxflib reading the same file")
print("on its own; press, a window whose button only sets seven field texts; 详细,")
print("opening a calculator window; the sheet, an empty page through the same PDF")
print("writer; start-up and memory, one window with one label in 宋体.")
