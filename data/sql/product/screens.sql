-- Texts of the windows as a person meets them: refusals that name the range a
-- value must lie in, titles of floating windows, and the words the palette,
-- the pages and the grids show.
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
-- A number a person types is refused where it is typed: what is wrong with the
-- text, then the field's name and the range it takes.
INSERT INTO _TRANSLATE ([INDEX], English, Russian, German) VALUES
  ('Nothing was typed.', 'Nothing was typed.', 'Ничего не введено.', 'Es wurde nichts eingegeben.'),
  ('"%s" is not a number.', '"%s" is not a number.', '«%s» не является числом.', '„%s“ ist keine Zahl.'),
  ('%s is outside the range.', '%s is outside the range.', '%s вне допустимого диапазона.',
   '%s liegt außerhalb des Bereichs.'),
  ('%s takes a number from %s to %s.', '%s takes a number from %s to %s.', '%s: допустимо число от %s до %s.',
   '%s: zulässig ist eine Zahl von %s bis %s.'),
  ('%s takes a whole number from %s to %s.', '%s takes a whole number from %s to %s.',
   '%s: допустимо целое число от %s до %s.', '%s: zulässig ist eine ganze Zahl von %s bis %s.'),
  ('%s takes a number above %s up to %s.', '%s takes a number above %s up to %s.',
   '%s: допустимо число больше %s и не больше %s.', '%s: zulässig ist eine Zahl über %s bis %s.'),
  ('Summer outdoor dry bulb', 'Summer outdoor dry bulb', 'Летняя наружная температура по сухому термометру',
   'Außentemperatur Sommer (trocken)'),
  ('Summer outdoor wet bulb', 'Summer outdoor wet bulb', 'Летняя наружная температура по мокрому термометру',
   'Außentemperatur Sommer (feucht)'),
  ('Summer outdoor relative humidity', 'Summer outdoor relative humidity',
   'Летняя наружная относительная влажность', 'Relative Außenfeuchte Sommer'),
  ('Winter outdoor dry bulb', 'Winter outdoor dry bulb', 'Зимняя наружная температура по сухому термометру',
   'Außentemperatur Winter (trocken)'),
  ('Winter outdoor wet bulb', 'Winter outdoor wet bulb', 'Зимняя наружная температура по мокрому термометру',
   'Außentemperatur Winter (feucht)'),
  ('Winter outdoor relative humidity', 'Winter outdoor relative humidity',
   'Зимняя наружная относительная влажность', 'Relative Außenfeuchte Winter'),
  ('Cooling indoor dry bulb', 'Cooling indoor dry bulb', 'Внутренняя температура охлаждения по сухому термометру',
   'Innentemperatur Kühlen (trocken)'),
  ('Cooling indoor wet bulb', 'Cooling indoor wet bulb', 'Внутренняя температура охлаждения по мокрому термометру',
   'Innentemperatur Kühlen (feucht)'),
  ('Cooling indoor relative humidity', 'Cooling indoor relative humidity',
   'Внутренняя относительная влажность при охлаждении', 'Relative Innenfeuchte Kühlen'),
  ('Heating indoor dry bulb', 'Heating indoor dry bulb', 'Внутренняя температура обогрева по сухому термометру',
   'Innentemperatur Heizen (trocken)'),
  ('Heating indoor wet bulb', 'Heating indoor wet bulb', 'Внутренняя температура обогрева по мокрому термометру',
   'Innentemperatur Heizen (feucht)'),
  ('Cooling water inlet temperature', 'Cooling water inlet temperature',
   'Температура воды на входе при охлаждении', 'Wassereintrittstemperatur Kühlen'),
  ('Heating water inlet temperature', 'Heating water inlet temperature',
   'Температура воды на входе при обогреве', 'Wassereintrittstemperatur Heizen'),
  ('Cooling water flow', 'Cooling water flow', 'Расход воды при охлаждении', 'Wasserdurchfluss Kühlen'),
  ('Heating water flow', 'Heating water flow', 'Расход воды при обогреве', 'Wasserdurchfluss Heizen'),
  ('Required total cooling capacity', 'Required total cooling capacity', 'Требуемая полная холодопроизводительность',
   'Erforderliche Gesamtkühlleistung'),
  ('Required sensible cooling capacity', 'Required sensible cooling capacity',
   'Требуемая явная холодопроизводительность', 'Erforderliche sensible Kühlleistung'),
  ('Required heating capacity', 'Required heating capacity', 'Требуемая теплопроизводительность',
   'Erforderliche Heizleistung'),
  ('Cooling safety factor', 'Cooling safety factor', 'Запас по охлаждению', 'Sicherheitszuschlag Kühlen'),
  ('Heating safety factor', 'Heating safety factor', 'Запас по обогреву', 'Sicherheitszuschlag Heizen'),
  ('AHU capacity', 'AHU capacity', 'Производительность AHU', 'AHU-Leistung'),
  ('AHU height', 'AHU height', 'Высота AHU', 'AHU-Höhe'),
  ('Autosave interval', 'Autosave interval', 'Интервал автосохранения', 'Intervall der automatischen Speicherung'),
  ('Price ratio', 'Price ratio', 'Коэффициент цены', 'Preisfaktor'),
  ('min', 'min', 'мин', 'min');
INSERT INTO _TRANSLATE ([INDEX], English, Russian, German) VALUES
  ('To make a system, right-click the system list and choose New System; double-click the new system to draw it.',
   'To make a system, right-click the system list and choose New System; double-click the new system to draw it.',
   'Чтобы создать систему, щёлкните правой кнопкой по списку систем и выберите «Новая система»; дважды щёлкните новую систему, чтобы её начертить.',
   'Um ein System anzulegen, klicken Sie mit der rechten Maustaste auf die Systemliste und wählen Sie „Neues System“; doppelklicken Sie auf das neue System, um es zu zeichnen.');
