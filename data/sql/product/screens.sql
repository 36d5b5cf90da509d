-- Texts of the windows as a person meets them: refusals that name the range a
-- value must lie in, titles of floating windows, and the words the palette,
-- the pages and the grids show.
INSERT INTO _TRANSLATE ([INDEX], English, Russian, German) VALUES
  ('The pipe length must lie between 0 and %s.', 'The pipe length must lie between 0 and %s.',
   'Длина трубы должна быть от 0 до %s.', 'Die Rohrlänge muss zwischen 0 und %s liegen.');
INSERT INTO _TRANSLATE ([INDEX], English, Russian, German) VALUES
  ('Joint', 'Joint', 'Разветвитель', 'Abzweig'),
  ('4-way', '4-way', '4-ходовой', '4-Wege'),
  ('Mode box', 'Mode box', 'Блок режимов', 'Modusbox');
INSERT INTO _TRANSLATE ([INDEX], English, Russian, German) VALUES
  ('Heat Pump', 'Heat Pump', 'Тепловой насос', 'Wärmepumpe'),
  ('Heat Recovery', 'Heat Recovery', 'Рекуперация тепла', 'Wärmerückgewinnung'),
  ('Water Source', 'Water Source', 'Водяное охлаждение', 'Wasserquelle');
INSERT INTO _TRANSLATE ([INDEX], English, Russian, German) VALUES ('Mini', 'Mini', 'Мини', 'Mini');
INSERT INTO _TRANSLATE ([INDEX], English, Russian, German) VALUES ('Progress', 'Progress', 'Выполнение', 'Fortschritt');
INSERT INTO _TRANSLATE ([INDEX], English, Russian, German) VALUES
  ('Double-click a cell of a controller column to choose the controllers of its indoor unit.',
   'Double-click a cell of a controller column to choose the controllers of its indoor unit.',
   'Дважды щёлкните ячейку столбца пультов, чтобы выбрать пульты внутреннего блока.',
   'Doppelklicken Sie auf eine Zelle einer Reglerspalte, um die Regler des Innengeräts zu wählen.');
INSERT INTO _TRANSLATE ([INDEX], English, Russian, German) VALUES
  ('To make a system, right-click the system list and choose New System; double-click the new system to draw it.',
   'To make a system, right-click the system list and choose New System; double-click the new system to draw it.',
   'Чтобы создать систему, щёлкните правой кнопкой по списку систем и выберите «Новая система»; дважды щёлкните новую систему, чтобы её начертить.',
   'Um ein System anzulegen, klicken Sie mit der rechten Maustaste auf die Systemliste und wählen Sie „Neues System“; doppelklicken Sie auf das neue System, um es zu zeichnen.');
