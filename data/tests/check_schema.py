#!/usr/bin/env python3
"""Checks one built product database of the program folder:

    check_schema.py <program folder> <version>

- every table and column of data/sql/product/required-schema.txt exists;
- every "_INDEX" row's table resolves, with the names derived from it (the _C
  and _H tables of an indoor series; both outdoor views and the _C and _H
  tables of every module of an outdoor series);
- every rule a row names has rows in its rule table;
- every picture a table names exists in pic/;
- tables start with "ID INTEGER PRIMARY KEY" and their columns are typed;
- "Version" holds the file's version;
plus the program folder's rule file "Limit_Rule.json" and price database."""
import json
import os
import sqlite3
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REQUIRED = os.path.join(HERE, os.pardir, "sql", "product", "required-schema.txt")
FIXED_PICTURES = ["cs.bmp", "cs02.bmp", "cs04.bmp", "cs06.bmp", "AhuBox.bmp", "AHU.bmp", "Ahump2.bmp"]
DEFAULT_WATER_FLOW_M3H = 45 * 60 / 1000.0  # a project's default water flow, 45 L/min


class Check:
    def __init__(self):
        self.failures = []

    def __call__(self, condition, message):
        if not condition:
            self.failures.append(message)
        return condition


def perf_table_name(model, suffix):
    name = model
    for ch in "/-.()":
        name = name.replace(ch, "_")
    return name.replace(" ", "") + suffix


def split(text, sep="+"):
    return [p for p in (text or "").split(sep) if p]


class Product:
    def __init__(self, path):
        self.db = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
        self.names = {r[0] for r in self.db.execute("SELECT name FROM sqlite_master WHERE type IN ('table', 'view')")}

    def rows(self, sql, *args):
        cur = self.db.execute(sql, args)
        columns = [d[0] for d in cur.description]
        return [dict(zip(columns, r)) for r in cur.fetchall()]

    def columns(self, table):
        return [r[1] for r in self.db.execute("PRAGMA table_info([%s])" % table)]

    def has(self, table):
        return table in self.names


def outdoor_views(table):
    upper = table.upper()
    cut = upper.find("COMBINATION", 1)
    combination = upper[:cut] if cut > 0 else upper
    model = table[:table.upper().find("COMBINATION") - 1]
    return combination, model


def expand(product, index):
    """The tables each placeholder of required-schema.txt stands for."""
    indoor = [r for r in index if r["_INOROUT"] == "IN"]
    outdoor = [r for r in index if r["_INOROUT"] == "OUT"]
    fresh = {r["_TableName"] for r in indoor if (r["FreshAirUnit"] or "").upper() in ("YES", "TRUE")}
    ordinary = {r["_TableName"] for r in indoor} - fresh
    tables = {"<indoor series>": sorted({r["_TableName"] for r in indoor}),
              "<indoor series>_C": sorted(t + "_C" for t in ordinary),
              "<indoor series>_H": sorted(t + "_H" for t in ordinary),
              "<fresh-air series>_C": sorted(t + "_C" for t in fresh),
              "<fresh-air series>_H": sorted(t + "_H" for t in fresh),
              "<outdoor series>": sorted({r["_TableName"] for r in outdoor}),
              "<outdoor combination table>": sorted({outdoor_views(r["_TableName"])[0] for r in outdoor}),
              "<outdoor model table>": sorted({outdoor_views(r["_TableName"])[1] for r in outdoor})}
    for kind in ("air", "water"):
        modules = set()
        for r in outdoor:
            water = (r["ISWSERIES"] or "").upper() == "YES"
            if water == (kind == "water"):
                modules.update(series_modules(product, r["_TableName"]))
        tables["<%s module>_C" % kind] = sorted(perf_table_name(m, "_C") for m in modules)
        tables["<%s module>_H" % kind] = sorted(perf_table_name(m, "_H") for m in modules)
    return tables


def series_modules(product, table):
    modules = set()
    for r in product.rows("SELECT [Model+Model+Model] AS model, _Model AS modules FROM [%s]" % table):
        parts = split(r["modules"])
        modules.update(parts if parts else [r["model"]])
    return modules


def check_required(check, product, index):
    tables = expand(product, index)
    with open(REQUIRED, encoding="utf-8") as f:
        lines = [line.rstrip("\n") for line in f if line.strip() and not line.startswith("#")]
    for line in lines:
        table, column, reader = line.split("\t")
        names = tables.get(table, [table])
        check(names, "%s: no table of this kind (%s)" % (table, reader))
        for name in names:
            if check(product.has(name), "%s: table missing (%s)" % (name, reader)):
                check(column in product.columns(name), "%s.%s: column missing (%s)" % (name, column, reader))
    return len(lines)


def check_index(check, product, index):
    for r in index:
        table = r["_TableName"]
        what = "_INDEX row %d (%s)" % (r["ID"], table)
        if not check(product.has(table), "%s: table missing" % what):
            continue
        if r["_INOROUT"] == "IN":
            for suffix in ("_C", "_H"):
                check(product.has(table + suffix), "%s: %s%s missing" % (what, table, suffix))
            models = [m["model"] for m in product.rows("SELECT [Model+Model+Model] AS model FROM [%s]" % table)]
            if product.has(table + "_C"):
                cooled = {m["Model"] for m in product.rows("SELECT Model FROM [%s_C] WHERE DB = 35" % table)}
                check(set(models) <= cooled, "%s: models without a DB 35 row in %s_C: %s"
                      % (what, table, sorted(set(models) - cooled)))
            if product.has(table + "_H"):
                heated = {m["Model"] for m in product.rows("SELECT Model FROM [%s_H]" % table)}
                check(set(models) <= heated, "%s: models without rows in %s_H" % (what, table))
        else:
            for view in outdoor_views(table):
                check(product.has(view), "%s: derived table %s missing" % (what, view))
            for module in sorted(series_modules(product, table)):
                for suffix in ("_C", "_H"):
                    name = perf_table_name(module, suffix)
                    if check(product.has(name), "%s: %s missing" % (what, name)):
                        check(product.rows("SELECT count(*) AS n FROM [%s]" % name)[0]["n"] > 0, "%s empty" % name)


def check_rules(check, product, index):
    pipe_rules = {r["PipeCalRule"] for r in product.rows("SELECT PipeCalRule FROM _PipeDimension")}
    charge_rules = {r["rule"].upper() for r in product.rows("SELECT _AdditionalCharge AS rule FROM _AdditionalCharge")}
    permitted = {r["PipeCalRule"] for r in product.rows("SELECT PipeCalRule FROM _PERMITTED")}
    boxes = {r["Model"] for r in product.rows("SELECT Model FROM _MSModel")}
    for r in index:
        what = "_INDEX row %d" % r["ID"]
        if r["_INOROUT"] != "OUT":
            continue
        check(r["PipeCalRule"] in pipe_rules, "%s: pipe rule %r has no rows" % (what, r["PipeCalRule"]))
        check((r["_AdditionalCharge"] or "").upper() in charge_rules,
              "%s: charge rule %r has no rows" % (what, r["_AdditionalCharge"]))
        modules = series_modules(product, r["_TableName"])
        for row in product.rows("SELECT [Model+Model+Model] AS model, PERMITTEDCALRULE AS rule FROM [%s]"
                                % r["_TableName"]):
            rule = row["rule"] or r["PipeCalRule"]  # an empty rule falls back to the series' pipe rule
            check(rule in permitted, "%s: permitted rule %r has no rows" % (row["model"], rule))
        if r["model_string"]:
            for table in ("_custom_odu_bmp_rule", "_custom_odu_pipe_rule"):
                for n in (2, 3):
                    check(product.rows("SELECT * FROM [%s] WHERE model_string = ? AND odu_quantity = ?" % table,
                                       r["model_string"], n), "%s: no %s row for %d modules" % (what, table, n))
            for module in modules:
                check(product.rows("SELECT * FROM _custom_single_odu_pipe_rule WHERE model_string = ? AND "
                                   "odu_model = ?", r["model_string"], module), "%s: no single pipe rule" % module)
    all_modules = set()
    for r in index:
        if r["_INOROUT"] == "OUT":
            all_modules |= series_modules(product, r["_TableName"])
    for row in product.rows("SELECT STYLE, Pipetype FROM _AdditionalCharge"):
        if row["STYLE"] in ("MS", "CS", "MP4"):
            check(row["Pipetype"] in boxes, "_AdditionalCharge: box %s not in _MSModel" % row["Pipetype"])
        if row["STYLE"] == "ODU_MODEL":
            check(row["Pipetype"] in all_modules, "_AdditionalCharge: module %s unknown" % row["Pipetype"])
    for row in product.rows("SELECT STYLE, BranchPart FROM _PipeDimension WHERE STYLE IN ('MS', 'CS')"):
        check(row["BranchPart"] in boxes, "_PipeDimension: box %s not in _MSModel" % row["BranchPart"])
    for row in product.rows("SELECT DISTINCT rule_name FROM _Branch_part_Tolvane"):
        check(row["rule_name"] in pipe_rules, "_Branch_part_Tolvane: rule %s unknown" % row["rule_name"])
    # Three-pipe units and their two-pipe counterparts exist in their series.
    keys = {}
    for r in index:
        keys.setdefault((r["_ProductName"], r["_Contents"], r["_Series"]), r["_TableName"])
    for row in product.rows("SELECT * FROM _3To2_INDEX"):
        for side in ("_3", "_2"):
            table = keys.get((row[side + "ProductName"], row[side + "Contents"], row[side + "Series"]))
            model = row[side + "Model"]
            if check(table, "_3To2_INDEX: no series for %s" % model):
                check(product.rows("SELECT 1 FROM [%s] WHERE [Model+Model+Model] = ?" % table, model),
                      "_3To2_INDEX: %s not in %s" % (model, table))
    # Water flows are in m3/h: a project's default flow lies inside the overall range.
    low, high = product.db.execute("SELECT min(min_value), max(max_value) FROM _waterflowrange").fetchone()
    check(low <= DEFAULT_WATER_FLOW_M3H <= high, "_waterflowrange %s-%s m3/h excludes the default flow" % (low, high))


def check_pictures(check, product, index, folder):
    names = set(FIXED_PICTURES)
    for r in index:
        names.update(n for n in (r["_BMP"], r["drawing_file_name"]) if n)
        columns = ("_BMP", "_OUTBMP", "_Gasbmp") if r["_INOROUT"] == "OUT" else ("_BMP",)
        for column in columns:
            names.update(x[column] for x in product.rows("SELECT [%s] FROM [%s]" % (column, r["_TableName"]))
                         if x[column])
    names.update(r["bmp"] for r in product.rows("SELECT bmp FROM _custom_odu_bmp_rule") if r["bmp"])
    for r in product.rows("SELECT BMP, LinkBmp FROM _ControlSystem"):
        names.update(n for n in (r["BMP"], r["LinkBmp"]) if n)
    for name in sorted(names):
        check(os.path.isfile(os.path.join(folder, "pic", name)), "picture pic/%s missing" % name)
    return len(names)


# Translation tables: their texts compare exactly; every other text column compares without case.
EXACT_TEXT_TABLES = {"_TRANSLATE", "_TableTemp"}


def check_types(check, product):
    for name, sql in product.db.execute("SELECT name, sql FROM sqlite_master WHERE type = 'table'"):
        info = list(product.db.execute("PRAGMA table_info([%s])" % name))
        check(info and info[0][1] == "ID" and info[0][2] == "INTEGER" and info[0][5] == 1,
              "%s: does not start with ID INTEGER PRIMARY KEY" % name)
        for _, column, kind, _, _, _ in info[1:]:
            check(kind in ("TEXT", "REAL", "INTEGER"), "%s.%s: untyped or odd type %r" % (name, column, kind))
            if kind == "TEXT" and name not in EXACT_TEXT_TABLES:
                check("COLLATE NOCASE" in declarations(sql).get(column, "").upper(),
                      "%s.%s: text without COLLATE NOCASE" % (name, column))


def check_translations(check, product):
    # One key, one translation: when two rows hold a key, which one the program
    # shows depends on the order the table is read in.
    for key, n in product.db.execute(
            "SELECT [INDEX], COUNT(DISTINCT English || '|' || IFNULL(Russian, '') || '|' || IFNULL(German, '')) "
            "FROM _TRANSLATE GROUP BY [INDEX] COLLATE BINARY HAVING COUNT(DISTINCT English || '|' || "
            "IFNULL(Russian, '') || '|' || IFNULL(German, '')) > 1"):
        check(False, "_TRANSLATE: key %r has %d different translations" % (key, n))


def declarations(sql):
    """{column: declaration} of a CREATE TABLE text (no column declaration holds a comma)."""
    out = {}
    for part in sql[sql.index("(") + 1:sql.rindex(")")].split(","):
        part = part.strip()
        if part.startswith("["):
            name, rest = part[1:].split("]", 1)
        else:
            name, _, rest = part.partition(" ")
        out[name] = rest.strip()
    return out


def check_limit_rules(check, product, folder):
    with open(os.path.join(folder, "Limit_Rule.json"), encoding="utf-8") as f:
        rules = json.load(f)
    for section in ("ahu_limit_rule", "three_pipe_rule", "fresh_air_unit_rule"):
        check(rules.get(section), "Limit_Rule.json: section %s missing" % section)
    boxes = {r["Model"] for r in product.rows("SELECT Model FROM _MSModel")}
    for box in rules["ahu_limit_rule"]["cs_connect_ahu_kit_capacity_range"]:
        check(box in boxes, "Limit_Rule.json: box %s not in _MSModel" % box)
    kits = {r["AhuModel"] for r in product.rows("SELECT AhuModel FROM AhuCalRule")}
    check(rules["ahu_limit_rule"]["cs_port_connect_ahu"]["ahu_kit_model"] in kits, "Limit_Rule.json: unknown kit")
    largest_duct = product.db.execute("SELECT max([Capacity+Cooling+kW]) FROM IDU_HSD").fetchone()[0]
    check(rules["three_pipe_rule"]["max_idu_capacity"] < largest_duct, "three-pipe limit not below the largest duct")


# The accessories the bill of materials lists, each named by a rule table of
# the product database; copper pipe by the displayed forms of its sizes.
def accessory_models(product):
    models = set()
    for sql in ["SELECT BranchPart AS m FROM _PipeDimension", "SELECT branch_part AS m FROM _Branch_part_Tolvane",
                "SELECT BRANCH AS m FROM ODU_HPX_COMBINATION", "SELECT branch_model AS m FROM _custom_odu_pipe_rule",
                "SELECT AhuModel AS m FROM AhuCalRule", "SELECT BranchJointModel AS m FROM AhuBranchJointCalRule",
                "SELECT ZJTModel AS m FROM ZJT", "SELECT model AS m FROM tb_zjt",
                "SELECT CassetteDecoPanel AS m FROM _INDEX"]:
        for r in product.rows(sql):
            models.update(p for p in str(r["m"] or "").split("+") if p)
    for r in product.rows("SELECT Metric, British FROM _Metric WHERE Metric IS NOT NULL"):
        models.update({"\u00D8" + r["Metric"], "\u00D8" + r["British"]})
    return models


def check_price(check, folder, products, accessories):
    price = sqlite3.connect("file:%s?mode=ro" % os.path.join(folder, "Price.mdb"), uri=True)
    passwords = price.execute("SELECT Password FROM PricePassword").fetchall()
    check(passwords == [("",)], "PricePassword: one row with an empty password expected, got %r" % passwords)
    for product_name, model in price.execute("SELECT ProductName, Model FROM Price WHERE ProductName <> "
                                             "'Controller' AND ProductName <> 'Mode selection box'"):
        check(model in products or model in accessories,
              "Price: %s (%s) is no model of the catalogue" % (model, product_name))


def main():
    folder, version = sys.argv[1], sys.argv[2]
    path = os.path.join(folder, "Database", "Product%s.mdb" % version)
    check = Check()
    product = Product(path)
    index = product.rows("SELECT * FROM _INDEX ORDER BY ID")
    check(len(index) > 0, "_INDEX is empty")
    versions = [r[0] for r in product.db.execute("SELECT VERSION FROM Version")]
    check(versions == [version], "Version holds %r, expected %s" % (versions, version))
    lines = check_required(check, product, index)
    check_index(check, product, index)
    check_rules(check, product, index)
    pictures = check_pictures(check, product, index, folder)
    check_types(check, product)
    check_translations(check, product)
    check_limit_rules(check, product, folder)
    if version == "V1.1":  # the price list covers the models of the latest version
        models = set()
        for r in index:
            models.update(x["m"] for x in product.rows("SELECT [Model+Model+Model] AS m FROM [%s]" % r["_TableName"]))
        check_price(check, folder, models, accessory_models(product))
    for failure in check.failures:
        print(failure)
    print("%s: %d required columns, %d index rows, %d pictures; %d failures"
          % (version, lines, len(index), pictures, len(check.failures)))
    return 1 if check.failures else 0


if __name__ == "__main__":
    sys.exit(main())
