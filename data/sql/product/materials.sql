-- The kinds of units the bill of materials lists.
INSERT INTO _TRANSLATE ([INDEX], English, Russian, German) VALUES
  ('Indoor Unit', 'Indoor Unit', 'Внутренний блок', 'Innengerät'),
  ('AHU Indoor Unit', 'AHU Indoor Unit', 'Внутренний блок AHU', 'AHU-Innengerät');
