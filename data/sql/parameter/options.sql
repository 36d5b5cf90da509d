-- Options of the general option dialog (table named after its class). Columns
-- are read by position: key, group, label, spare, value, type (1 text, 2 choice
-- list, 4 picture), choices separated by ";", description. Choice values hold
-- the untranslated choice text.
CREATE TABLE COptionDlg (
  [INDEX] TEXT,
  [GROUP] TEXT,
  LABEL TEXT,
  SPARE TEXT,
  [VALUE] TEXT,
  TYPE INTEGER,
  OPTIONS TEXT,
  DESCRIPTION TEXT
);

INSERT INTO COptionDlg VALUES ('UNIT_SYSTEM', 'General', 'Unit system', '', 'Metric', 2, 'Metric;British', 'Units in which loads, lengths and temperatures are shown.');
INSERT INTO COptionDlg VALUES ('AUTOSAVE_MINUTES', 'General', 'Autosave interval (min)', '', '10', 1, '', 'Minutes between automatic saves of the project; 0 turns autosave off.');
INSERT INTO COptionDlg VALUES ('ROOM_PREFIX', 'General', 'Room name prefix', '', 'Room', 1, '', 'Text put in front of the number of every new room.');
INSERT INTO COptionDlg VALUES ('PIPE_STYLE', 'Display', 'Pipe line style', '', 'Solid', 2, 'Solid;Dashed;Dotted', 'How refrigerant pipes are drawn in the piping diagram.');
INSERT INTO COptionDlg VALUES ('SHOW_GRID', 'Display', 'Show grid', '', 'Yes', 2, 'Yes;No', 'Shows the drawing grid behind the diagrams.');
INSERT INTO COptionDlg VALUES ('LOGO', 'Display', 'Report logo', '', '', 4, '', 'Picture printed at the head of every report.');
