-- Product database: the tables every version carries from the start.
-- Text keys compare without case, as in the Jet databases this replaces.

-- The database's own version; the main window checks it after opening.
CREATE TABLE Version (
  ID INTEGER PRIMARY KEY,
  VERSION TEXT COLLATE NOCASE NOT NULL
);

-- Interface translations: column 1 holds the English key, one further column
-- per language named by the language.
CREATE TABLE _TRANSLATE (
  ID INTEGER PRIMARY KEY,
  [INDEX] TEXT COLLATE NOCASE,
  English TEXT
);
-- A text not yet known is looked for by its source text before it is added.
CREATE INDEX _TRANSLATE_INDEX ON _TRANSLATE ([INDEX]);

-- Languages offered, with their C run-time locale codes.
CREATE TABLE _TRANSLATE_LANGUAGE (
  ID INTEGER PRIMARY KEY,
  LANGUAGE TEXT COLLATE NOCASE NOT NULL,
  code TEXT COLLATE NOCASE,
  ISSELECT TEXT COLLATE NOCASE
);

-- Receives pending translation pairs (columns 1 and 2).
CREATE TABLE _TableTemp (
  ID INTEGER PRIMARY KEY,
  [INDEX] TEXT COLLATE NOCASE,
  English TEXT
);

INSERT INTO _TRANSLATE_LANGUAGE (LANGUAGE, code, ISSELECT) VALUES ('English', 'en_US', 'yes');
