#!/usr/bin/env python3
"""The performance tables of a product database follow the functions that
docs/demo-catalogue.md states: every grid value, and points between the grid
values interpolated here linearly along each axis, equal the function within
1e-3 kW. The functions are written out again below, from the document, so that
a table and the generator cannot drift away from it together.

    check_performance.py <product database>"""
import itertools
import sqlite3
import sys
from decimal import ROUND_HALF_UP, Decimal

TOLERANCE = 1e-3


def heating_of(C):
    return float(Decimal(repr(C * 1.125)).quantize(Decimal("0.1"), rounding=ROUND_HALF_UP))


# Outdoor modules: C, H nominal cooling and heating (kW); pre connection ratio (%);
# DB outdoor dry bulb, Tw water inlet (degrees C), F water flow (L/min); WB indoor
# wet bulb, T indoor dry bulb (degrees C).
def ratio(pre):
    return 0.6 + 0.004 * pre


def pi_ratio(pre):
    return 0.5 + 0.005 * pre


def air_cool(C, pre, DB, WB):
    TC = C * ratio(pre) * (1 - 0.01 * (DB - 35)) * (1 + 0.03 * (WB - 19))
    return {"TC": TC, "SC": 0.75 * TC, "PI": (C / 3.6) * pi_ratio(pre) * (1 + 0.015 * (DB - 35))}


def air_heat(H, pre, DB, T):
    return {"TC": H * ratio(pre) * (1 + 0.02 * (DB - 7)) * (1 - 0.015 * (T - 20)),
            "PI": (H / 4) * pi_ratio(pre) * (1 - 0.01 * (DB - 7))}


def water_cool(C, pre, Tw, F, WB):
    TC = C * ratio(pre) * (1 - 0.008 * (Tw - 30)) * (1 + 0.002 * (F - 45)) * (1 + 0.03 * (WB - 19))
    return {"TC": TC, "SC": 0.75 * TC, "PI": (C / 3.6) * pi_ratio(pre) * (1 + 0.015 * (Tw - 30))}


def water_heat(H, pre, Tw, F, T):
    return {"TC": H * ratio(pre) * (1 + 0.01 * (Tw - 20)) * (1 + 0.002 * (F - 45)) * (1 - 0.015 * (T - 20)),
            "PI": (H / 4) * pi_ratio(pre) * (1 - 0.01 * (Tw - 20))}


# Indoor units: DB outdoor dry bulb, WB indoor wet bulb (cooling); WBout outdoor
# wet bulb, DBin indoor dry bulb (heating); fresh-air units by outdoor dry and wet bulb.
def indoor_cool(C, DB, WB):
    return {"TH": C * (1 - 0.012 * (DB - 35)) * (1 + 0.04 * (WB - 19)),
            "SH": 0.72 * C * (1 - 0.012 * (DB - 35)) * (1 - 0.02 * (WB - 19))}


def indoor_heat(H, WBout, DBin):
    return H * (1 + 0.02 * (WBout - 6)) * (1 - 0.015 * (DBin - 20))


def fresh_cool(C, DB, WBout):
    return C * (1 + 0.01 * (DB - 35)) * (1 + 0.05 * (WBout - 24))


def fresh_heat(H, DB, WBout):
    return H * (1 + 0.02 * (DB - 7)) * (1 + 0.01 * (WBout - 6))


def column_temperature(name):
    """Temperature of a fresh-air column: "_" is the decimal point, "F" the minus sign."""
    return float(name.replace("_", ".").replace("F", "-"))


class Grid:
    """Values over a rectangular grid of axes; interpolates linearly along each axis."""

    def __init__(self):
        self.values = {}

    def put(self, point, value):
        self.values[tuple(float(x) for x in point)] = value

    def axes(self):
        return [sorted({p[i] for p in self.values}) for i in range(len(next(iter(self.values))))]

    def at(self, point):
        brackets = []
        for axis, x in zip(self.axes(), point):
            hi = next(i for i, v in enumerate(axis) if v >= x)
            lo = max(hi - 1, 0)
            weight = 0.0 if axis[hi] == axis[lo] else (x - axis[lo]) / (axis[hi] - axis[lo])
            brackets.append(((axis[lo], 1 - weight), (axis[hi], weight)))
        total = 0.0
        for corner in itertools.product(*brackets):
            w = 1.0
            for _, cw in corner:
                w *= cw
            if w:
                total += w * self.values[tuple(v for v, _ in corner)]
        return total


class Checker:
    def __init__(self, db):
        self.db = db
        self.cells = 0
        self.points = 0
        self.failures = []

    def compare(self, what, found, expected):
        if abs(found - expected) > TOLERANCE:
            self.failures.append("%s: %.5f, expected %.5f" % (what, found, expected))

    def cell(self, what, found, expected):
        self.cells += 1
        self.compare(what, found, expected)

    def between(self, what, grid, point, expected):
        axes = grid.axes()
        assert all(a[0] < x < a[-1] and x not in a for a, x in zip(axes, point)), (what, point)
        self.points += 1
        self.compare("%s at %s" % (what, point), grid.at(point), expected)

    def rows(self, table):
        cur = self.db.execute("SELECT * FROM [%s]" % table)
        columns = [d[0] for d in cur.description]
        return columns, [dict(zip(columns, r)) for r in cur.fetchall()]

    def nominal(self, table, model):
        C, H = self.db.execute("SELECT [Capacity+Cooling+kW], [Capacity+Heating+kW] FROM [%s] WHERE "
                               "[Model+Model+Model] = ?" % table, (model,)).fetchone()
        self.compare("%s nominal heating" % model, H, heating_of(C))
        return C, H


def value_columns(columns, quantities):
    """(column, indoor temperature, quantity) of the value columns of an outdoor table."""
    out = []
    for name in columns:
        for q in quantities:
            if q in name:
                out.append((name, float(name[:2]), q))
    return out


def check_outdoor(chk, table, model, water):
    C, H = chk.nominal(table, model)
    stem = model.replace("-", "_")
    axis = "Water_Inlet_Temperature" if water else "DB"
    for suffix, quantities in (("_C", ("TC", "SC", "PI")), ("_H", ("TC", "PI"))):
        columns, rows = chk.rows(stem + suffix)
        grids = {q: Grid() for q in quantities}
        for row in rows:
            for name, t, q in value_columns(columns, quantities):
                args = (row["pre"], row[axis], row["Water_Flow"], t) if water else (row["pre"], row[axis], t)
                if suffix == "_C":
                    expected = (water_cool(C, *args) if water else air_cool(C, *args))[q]
                else:
                    expected = (water_heat(H, *args) if water else air_heat(H, *args))[q]
                chk.cell("%s%s %s row %s" % (stem, suffix, name, row["ID"]), float(row[name]), expected)
                grids[q].put(args, float(row[name]))
        # Between the grid values of every axis.
        if suffix == "_C":
            point = (95, 12.5, 50, 18.5) if water else (95, 32.5, 18.5)
            funcs = (lambda *a: water_cool(C, *a)) if water else (lambda *a: air_cool(C, *a))
        else:
            point = (115, 27.5, 70, 21) if water else (115, 3.5, 21)
            funcs = (lambda *a: water_heat(H, *a)) if water else (lambda *a: air_heat(H, *a))
        for q in quantities:
            chk.between("%s%s %s" % (stem, suffix, q), grids[q], point, funcs(*point)[q])


def check_indoor(chk, table, models, fresh):
    columns, rows = chk.rows(table + "_C")
    _, heat_rows = chk.rows(table + "_H")
    for model in models:
        C, H = chk.nominal(table, model)
        cool = {"TH": Grid(), "SH": Grid()}
        heat = Grid()
        for row in (r for r in rows if r["Model"] == model):
            for name in columns[4 if fresh else 5:]:
                if fresh:
                    expected = {"TH": fresh_cool(C, row["DB"], column_temperature(name))}
                    found = {"TH": float(row[name])}
                    cool["TH"].put((row["DB"], column_temperature(name)), found["TH"])
                else:
                    wb = float(name[:2])
                    kind = name[-2:]
                    expected = {kind: indoor_cool(C, row["DB"], wb)[kind]}
                    found = {kind: float(row[name])}
                    cool[kind].put((row["DB"], wb), found[kind])
                for kind in found:
                    chk.cell("%s_C %s %s DB %s" % (table, model, name, row["DB"]), found[kind], expected[kind])
        for row in (r for r in heat_rows if r["Model"] == model):
            for name in [c for c in row if c not in ("ID", "Model", "DB", "WB", "DBF")]:
                if fresh:
                    expected = fresh_heat(H, row["DB"], column_temperature(name))
                    heat.put((row["DB"], column_temperature(name)), float(row[name]))
                else:
                    expected = indoor_heat(H, row["WB"], float(name.replace("_TH", "").replace("TH", "")))
                    heat.put((row["WB"], float(name.replace("_TH", "").replace("TH", ""))), float(row[name]))
                chk.cell("%s_H %s %s DB %s" % (table, model, name, row["DB"]), float(row[name]), expected)
        if fresh:
            chk.between("%s_C %s" % (table, model), cool["TH"], (37.5, 25), fresh_cool(C, 37.5, 25))
            chk.between("%s_H %s" % (table, model), heat, (2.5, 1.5), fresh_heat(H, 2.5, 1.5))
        else:
            for kind in ("TH", "SH"):
                chk.between("%s_C %s %s" % (table, model, kind), cool[kind], (27.5, 18.5),
                            indoor_cool(C, 27.5, 18.5)[kind])
            chk.between("%s_H %s" % (table, model), heat, (2.5, 21), indoor_heat(H, 2.5, 21))


def main():
    db = sqlite3.connect("file:%s?mode=ro" % sys.argv[1], uri=True)
    chk = Checker(db)
    index = db.execute("SELECT DISTINCT _TableName, _INOROUT, ISWSERIES, FreshAirUnit FROM _INDEX").fetchall()
    for table, kind, water, fresh in sorted(set(index)):
        models = [r[0] for r in db.execute("SELECT [Model+Model+Model] FROM [%s]" % table)]
        if kind == "OUT":
            modules = [r[0] for r in db.execute("SELECT [Model+Model+Model] FROM [%s] WHERE _Model = ''" % table)]
            for model in modules:
                check_outdoor(chk, table, model, water == "YES")
        else:
            check_indoor(chk, table, models, fresh == "YES")
    for failure in chk.failures[:30]:
        print(failure)
    print("%d grid values and %d points between them checked; %d failures" % (chk.cells, chk.points,
                                                                             len(chk.failures)))
    return 1 if chk.failures or not chk.cells else 0


if __name__ == "__main__":
    sys.exit(main())
