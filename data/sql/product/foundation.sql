-- Tables of the product database that the design foundation reads: the
-- interface translations, the pipe-size and conversion table, altitude
-- factors, mode-selection-box models, the catalogue index in its first form
-- and the small rule and text tables. Names and values are demo data.

-- Translations: a column per language besides English.
ALTER TABLE _TRANSLATE ADD COLUMN Russian TEXT;
ALTER TABLE _TRANSLATE ADD COLUMN German TEXT;

INSERT INTO _TRANSLATE ([INDEX], English, Russian, German) VALUES
  ('Ok', 'Ok', 'ОК', 'OK'),
  ('Cancel', 'Cancel', 'Отмена', 'Abbrechen'),
  ('Yes', 'Yes', 'Да', 'Ja'),
  ('No', 'No', 'Нет', 'Nein'),
  ('Warning', 'Warning', 'Предупреждение', 'Warnung'),
  ('Total', 'Total', 'Итого', 'Summe'),
  ('m', 'm', 'м', 'm'),
  ('Database error', 'Database error', 'Ошибка базы данных', 'Datenbankfehler'),
  ('Database Find error!', 'Database Find error!', 'Ошибка поиска в базе данных!', 'Fehler bei der Datenbanksuche!'),
  ('VRF selection software', 'VRF selection software', 'Программа подбора VRF', 'VRF-Auslegungsprogramm'),
  ('Do you want to save?', 'Do you want to save?', 'Сохранить изменения?', 'Möchten Sie speichern?'),
  ('Pipe size', 'Pipe size', 'Диаметр трубы', 'Rohrgröße'),
  ('LANGUAGE', 'LANGUAGE', 'ЯЗЫК', 'SPRACHE'),
  ('Select Language', 'Select Language', 'Выбор языка', 'Sprache wählen'),
  ('PIPE SIZE', 'PIPE SIZE', '', ''),
  ('Connect MSMODEL_02 before the indoor units.', 'Connect MSMODEL_02 before the indoor units.',
   'Подключите MSMODEL_02 перед внутренними блоками.', 'MSMODEL_02 vor den Innengeräten anschließen.'),
  ('1 branch = 0.5m copper pipe.', '1 branch = 0.5m copper pipe.', '1 разветвитель = 0,5 м медной трубы.',
   '1 Abzweig = 0,5 m Kupferrohr.'),
  ('1 MS = 1.0m copper pipe.', '1 MS = 1.0m copper pipe.', '1 MS = 1,0 м медной трубы.', '1 MS = 1,0 m Kupferrohr.'),
  ('1 branch = 1.6ft copper pipe.', '1 branch = 1.6ft copper pipe.', '1 разветвитель = 1,6 фут медной трубы.',
   '1 Abzweig = 1,6 ft Kupferrohr.'),
  ('1 MS = 3.2ft copper pipe.', '1 MS = 3.2ft copper pipe.', '1 MS = 3,2 фут медной трубы.', '1 MS = 3,2 ft Kupferrohr.');

INSERT INTO _TRANSLATE_LANGUAGE (LANGUAGE, code, ISSELECT) VALUES
  ('Russian', 'ru-RU', 'yes'),
  ('German', 'de-DE', 'YES'),
  ('Esperanto', '', 'no');

-- Pipe sizes (standard copper tube, mm and inch), bend equivalent lengths in
-- metres, and the sizes pipe-size steps skip; then capacity (kW to
-- horsepower), ton and sensible-load pairs, one kind per row.
CREATE TABLE _Metric (
  ID INTEGER PRIMARY KEY,
  Metric TEXT COLLATE NOCASE,
  British TEXT COLLATE NOCASE,
  BEND_EQUIVALENT TEXT,
  is_skip INTEGER DEFAULT 0,
  kW REAL,
  Horse REAL,
  BTUH REAL,
  TON REAL,
  COOLLOAD REAL,
  SCOOLLOAD REAL
);

INSERT INTO _Metric (Metric, British, BEND_EQUIVALENT, is_skip) VALUES
  ('6.35', '1/4', '0.16', 0),
  ('9.52', '3/8', '0.18', 0),
  ('12.7', '1/2', '0.2', 0),
  ('15.88', '5/8', '0.25', 0),
  ('19.05', '3/4', '0.35', 0),
  ('22.22', '7/8', '0.4', 0),
  ('25.4', '1', '0.45', 1),
  ('28.58', '1-1/8', '0.5', 0),
  ('31.75', '1-1/4', '0.55', 1),
  ('34.92', '1-3/8', '0.6', 0),
  ('38.1', '1-1/2', '0.7', 1),
  ('41.28', '1-5/8', '0.8', 0),
  ('44.45', '1-3/4', '0.85', 1),
  ('53.98', '2-1/8', '1', 0);

INSERT INTO _Metric (kW, Horse) VALUES
  (22.4, 8), (28, 10), (33.5, 12), (40, 14), (45, 16), (50, 18), (56, 20), (61.5, 22);

INSERT INTO _Metric (TON, BTUH) VALUES
  (1, 12000), (1.5, 18000), (2, 24000), (3, 36000), (4, 48000), (5, 60000);

INSERT INTO _Metric (COOLLOAD, SCOOLLOAD) VALUES
  (2.2, 1.7), (2.8, 2.1), (3.6, 2.7), (4.5, 3.4), (5.6, 4.2), (7.1, 5.3), (9, 6.8), (11.2, 8.4), (14, 10.5);

-- Altitude correction of indoor and outdoor capacities.
CREATE TABLE _Altitude (
  ID INTEGER PRIMARY KEY,
  Altitude_Feet REAL,
  IU REAL,
  OU REAL
);

INSERT INTO _Altitude (Altitude_Feet, IU, OU) VALUES
  (0, 1, 1), (1000, 0.99, 0.97), (2000, 0.98, 0.94), (3000, 0.96, 0.91),
  (4000, 0.95, 0.88), (5000, 0.93, 0.85), (6000, 0.92, 0.82);

-- Mode-selection boxes: the base model each product line maps to its model.
CREATE TABLE _MSModel (
  ID INTEGER PRIMARY KEY,
  Model TEXT COLLATE NOCASE,
  MSModel TEXT COLLATE NOCASE,
  OstraModel TEXT COLLATE NOCASE,
  BaseModel TEXT COLLATE NOCASE,
  Min_Current TEXT,
  power TEXT
);

INSERT INTO _MSModel (Model, MSModel, OstraModel, BaseModel, Min_Current, power) VALUES
  ('MSX-1R', '', '', '', '0.1', '10'),
  ('MSX-2R', 'MSB-02', '', '', '0.2', '20'),
  ('MSX-4R', '', 'MSB-04', '', '0.3', '30'),
  ('MSX-6R', '', '', 'MSB-06', '0.4', '40');

-- The catalogue index in its first form: one outdoor series and its indoor
-- families.
CREATE TABLE _INDEX (
  ID INTEGER PRIMARY KEY,
  _TableName TEXT COLLATE NOCASE,
  _ProductName TEXT COLLATE NOCASE,
  _Contents TEXT COLLATE NOCASE,
  _Refrigerant TEXT COLLATE NOCASE,
  _Series TEXT COLLATE NOCASE,
  _ProductNamePrefix TEXT COLLATE NOCASE,
  _INOROUT TEXT COLLATE NOCASE,
  _STYLE TEXT COLLATE NOCASE,
  MAXRATIO REAL,
  idu_catalog TEXT COLLATE NOCASE,
  ISHIDE TEXT COLLATE NOCASE
);

INSERT INTO _INDEX (_TableName, _ProductName, _Contents, _Refrigerant, _Series, _ProductNamePrefix, _INOROUT, _STYLE,
                    MAXRATIO, idu_catalog, ISHIDE) VALUES
  ('ODU_HPX_COMBINATION', 'Heat pump outdoor unit', 'Heat Pump', 'R410A', 'HPX', 'HPX', 'OUT', 'VRF', 1.3, '', 'NO'),
  ('IDU_WALL', 'Wall mounted unit', 'Heat Pump', 'R410A', 'HPX', '', 'IN', 'VRF', 1.3, '2nd DC IDU', 'NO'),
  ('IDU_HSD', 'High static duct unit', 'Heat Pump', 'R410A', 'HPX', '', 'IN', 'VRF', 1.3, 'DC IDU', 'NO');

-- Outdoor modules of the series and their combinations.
CREATE TABLE ODU_HPX_ (
  ID INTEGER PRIMARY KEY,
  [Model+Model+Model] TEXT COLLATE NOCASE,
  HorsePower INTEGER,
  CoolCapacity REAL,
  HeatCapacity REAL
);

INSERT INTO ODU_HPX_ ([Model+Model+Model], HorsePower, CoolCapacity, HeatCapacity) VALUES
  ('HPX-224', 8, 22.4, 25), ('HPX-280', 10, 28, 31.5), ('HPX-335', 12, 33.5, 37.5),
  ('HPX-400', 14, 40, 45), ('HPX-450', 16, 45, 50), ('HPX-560', 20, 56, 63), ('HPX-615', 22, 61.5, 69);

CREATE TABLE ODU_HPX_COMBINATION (
  ID INTEGER PRIMARY KEY,
  [Model+Model+Model] TEXT COLLATE NOCASE,
  HorsePower TEXT,
  CoolCapacity REAL,
  HeatCapacity REAL
);

INSERT INTO ODU_HPX_COMBINATION ([Model+Model+Model], HorsePower, CoolCapacity, HeatCapacity) VALUES
  ('HPX-224', '8', 22.4, 25), ('HPX-280', '10', 28, 31.5), ('HPX-224+HPX-280', '8+10', 50.4, 56.5),
  ('HPX-280+HPX-335', '10+12', 61.5, 69), ('HPX-224+HPX-280+HPX-335', '8+10+12', 83.9, 94);

-- Catalogue names of models, printed in the price list.
CREATE TABLE _Catalog (
  ID INTEGER PRIMARY KEY,
  Model TEXT COLLATE NOCASE,
  Catalog TEXT
);

INSERT INTO _Catalog (Model, Catalog) VALUES
  ('HPX-224', ''), ('HPX-224', 'Outdoor module 22.4 kW'), ('HPX-280', 'Outdoor module 28.0 kW'),
  ('WAL-28', 'Wall mounted unit 2.8 kW'), ('HSD-140', 'High static duct unit 14.0 kW');

-- Signal-wire sizes by model or product name.
CREATE TABLE tbl_wire_spec (
  ID INTEGER PRIMARY KEY,
  model_or_product_name TEXT COLLATE NOCASE,
  signal_wire TEXT
);

INSERT INTO tbl_wire_spec (model_or_product_name, signal_wire) VALUES
  ('Heat pump outdoor unit', '2 x 0.75 mm² shielded'), ('WAL-28', '2 x 0.75 mm²');

-- Product names per language.
CREATE TABLE _ProductName (
  ID INTEGER PRIMARY KEY,
  product_name TEXT COLLATE NOCASE,
  English TEXT COLLATE NOCASE,
  Russian TEXT COLLATE NOCASE,
  German TEXT COLLATE NOCASE
);

INSERT INTO _ProductName (product_name, English, Russian, German) VALUES
  ('Wall mounted unit', 'Wall mounted unit', 'Настенный блок', 'Wandgerät'),
  ('High static duct unit', 'High static duct unit', 'Канальный блок высокого напора', 'Kanalgerät mit hoher Pressung');

-- Water flow range (L/min) of water-source modules by horsepower.
CREATE TABLE _waterflowrange (
  ID INTEGER PRIMARY KEY,
  HP INTEGER,
  min_value REAL,
  max_value REAL
);

INSERT INTO _waterflowrange (HP, min_value, max_value) VALUES
  (8, 50, 120), (10, 60, 150), (12, 72, 180);

-- Branch parts of distributor rules by gas-pipe size (mm).
CREATE TABLE _Branch_part_Tolvane (
  ID INTEGER PRIMARY KEY,
  rule_name TEXT COLLATE NOCASE,
  gas REAL,
  branch_part TEXT
);

INSERT INTO _Branch_part_Tolvane (rule_name, gas, branch_part) VALUES
  ('HPX', 12.7, 'BJ-01'), ('HPX', 15.88, 'BJ-02'), ('HPX', 15.68, 'BJ-EDGE'), ('HPX', 19.05, 'BJ-03'),
  ('HPX', 28.58, 'BJ-04');

-- Unit-type flags by product name or model.
CREATE TABLE __rule_unit_type (
  ID INTEGER PRIMARY KEY,
  product_name TEXT COLLATE NOCASE,
  model TEXT COLLATE NOCASE,
  is_high_middle_static_press INTEGER,
  is_large_capacity INTEGER
);

INSERT INTO __rule_unit_type (product_name, model, is_high_middle_static_press, is_large_capacity) VALUES
  ('High static duct unit', NULL, 1, 0), (NULL, 'HSD-280', 1, 1);

-- Outdoor temperature condition (°C) under which fresh-air units may connect.
CREATE TABLE __rule_connect_fresh_unit_condition (
  ID INTEGER PRIMARY KEY,
  condition TEXT
);

INSERT INTO __rule_connect_fresh_unit_condition (condition) VALUES
  ('odu_dry_s >= -5 AND odu_dry_s <= 43 AND odu_dry_w >= -7 AND odu_dry_w <= 16');

-- Outdoor products that an indoor unit may only connect to.
CREATE TABLE _fix_connect_odu (
  ID INTEGER PRIMARY KEY,
  idu_name TEXT COLLATE NOCASE,
  odu_product_name TEXT
);

INSERT INTO _fix_connect_odu (idu_name, odu_product_name) VALUES
  ('Fresh air unit', 'Heat pump outdoor unit##Heat recovery outdoor unit#');
