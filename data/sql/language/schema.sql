-- Translation database of the suite's libraries (Language.db3).
-- Texts are matched exactly here (SQLite's own comparison).

-- One row per translatable text: code first, English source text second, then
-- one column per language named by the language's column key, and a note.
-- Rows authored here carry SYS_ codes; texts met at run time get LAN_ codes.
CREATE TABLE Language (
  INDEX_CODE TEXT,
  [INDEX] TEXT,
  ENGLISH TEXT,
  CHINESE TEXT,
  GERMAN TEXT,
  RUSSIAN TEXT,
  NOTES TEXT
);
-- Lookups go by the text; two processes adding texts at once cannot give two
-- rows the same code.
CREATE INDEX Language_INDEX ON Language ([INDEX]);
CREATE UNIQUE INDEX Language_INDEX_CODE ON Language (INDEX_CODE);

-- One row per language: display name, current flag, hidden flag, column key.
CREATE TABLE DefaultValue (
  LANGUAGE TEXT,
  [DEFAULT] INTEGER,
  HIDE INTEGER,
  COLUMN_KEY TEXT
);

-- Pipe-size names: metric name, British name.
CREATE TABLE Metric (
  METRIC TEXT,
  BRITISH TEXT
);

-- Notices and warnings with their types.
CREATE TABLE error_warning_info (
  code TEXT,
  type INTEGER,
  content TEXT,
  [desc] TEXT
);

INSERT INTO DefaultValue VALUES ('English', 1, 0, 'ENGLISH');
INSERT INTO DefaultValue VALUES ('Chinese', 0, 0, 'CHINESE');
-- The languages of the design library's own table: the host makes the one
-- chosen there current here too.
INSERT INTO DefaultValue VALUES ('German', 0, 0, 'GERMAN');
INSERT INTO DefaultValue VALUES ('Russian', 0, 0, 'RUSSIAN');
