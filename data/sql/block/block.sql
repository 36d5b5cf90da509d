-- The block database "block.mdb" of the drafting program: the size of each
-- symbol block, one row per drawing name (the catalogue's drawing name in
-- lower case, without ".dwg"). Indoor blocks are measured in inches, outdoor
-- blocks in millimetres; the drawing tool data/tools/WriteBlockDxf.cpp draws
-- the same outlines in millimetres. A unit whose drawing has no row takes the
-- generic box.
CREATE TABLE Block (
  ID INTEGER PRIMARY KEY,
  BLOCK TEXT COLLATE NOCASE,
  Length INTEGER,
  Width INTEGER
);
INSERT INTO Block (BLOCK, Length, Width) VALUES
  ('idu_wall', 35, 12),
  ('idu_cs1', 39, 16),
  ('idu_cs4', 33, 33),
  ('idu_lsd', 28, 8),
  ('idu_msd', 39, 10),
  ('idu_hsd', 55, 18),
  ('idu_fcl', 51, 9),
  ('idu_fau', 55, 20),
  ('odu1', 1000, 1700),
  ('odu2', 2000, 1700),
  ('odu3', 3000, 1700);
