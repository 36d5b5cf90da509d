-- Option-settings database (Parameter.db3). Each option dialog of a hosting
-- program keeps its options in a table of its own, added with that dialog.
PRAGMA user_version = 1;
