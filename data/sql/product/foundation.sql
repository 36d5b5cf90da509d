-- The interface translations of the product database and the languages it
-- offers. The product data itself is generated (generate.py beside this file).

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
  ('The equipment of this room will be deleted,Confirm?', 'The equipment of this room will be deleted,Confirm?',
   'Оборудование этого помещения будет удалено. Подтвердить?', 'Die Geräte dieses Raums werden gelöscht. Bestätigen?'),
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

-- Catalogue dialogs: the product-database browser, the outdoor-unit detail
-- dialog, the capacity tables and the product drawing manager.
INSERT INTO _TRANSLATE ([INDEX], English, Russian, German) VALUES
  ('Database', 'Database', 'База данных', 'Datenbank'),
  ('Outdoor Units', 'Outdoor Units', 'Наружные блоки', 'Außengeräte'),
  ('Indoor Units', 'Indoor Units', 'Внутренние блоки', 'Innengeräte'),
  ('Add', 'Add', 'Добавить', 'Hinzufügen'),
  ('Delete', 'Delete', 'Удалить', 'Löschen'),
  ('ODU Selection', 'ODU Selection', 'Подбор наружного блока', 'Außengeräteauswahl'),
  ('Branch', 'Branch', 'Разветвитель', 'Abzweig'),
  ('Gas balance pipe 1 is', 'Gas balance pipe 1 is', 'Газовая уравнительная труба 1:', 'Gasausgleichsleitung 1:'),
  ('Gas balance pipe 2 is', 'Gas balance pipe 2 is', 'Газовая уравнительная труба 2:', 'Gasausgleichsleitung 2:'),
  ('Oil balance Pipe is', 'Oil balance Pipe is', 'Масляная уравнительная труба:', 'Ölausgleichsleitung:'),
  ('Gas balance Pipe is', 'Gas balance Pipe is', 'Газовая уравнительная труба:', 'Gasausgleichsleitung:'),
  ('No.', 'No.', '№', 'Nr.'),
  ('Diameter', 'Diameter', 'Диаметр', 'Durchmesser'),
  ('Length', 'Length', 'Длина', 'Länge'),
  ('Pipe L%d', 'Pipe L%d', 'Труба L%d', 'Rohr L%d'),
  ('The pipe length need to follow these rules', 'The pipe length need to follow these rules',
   'Длины труб должны соответствовать правилам', 'Die Rohrlängen müssen diesen Regeln folgen'),
  ('The length of %s is not a number.', 'The length of %s is not a number.', 'Длина %s не является числом.',
   'Die Länge von %s ist keine Zahl.'),
  ('Capacity WordTable', 'Capacity WordTable', 'Таблицы производительности', 'Leistungstabellen'),
  ('Print', 'Print', 'Печать', 'Drucken'),
  ('Printing', 'Printing', 'Печать', 'Druck'),
  ('No Find Capacity WordTable.dot', 'No Find Capacity WordTable.dot', 'Не найден шаблон Capacity WordTable.dot',
   'Vorlage Capacity WordTable.dot nicht gefunden'),
  ('No Find Microsoft Word!', 'No Find Microsoft Word!', 'Текстовый редактор не найден!',
   'Kein Textverarbeitungsprogramm gefunden!'),
  ('Drawing management', 'Drawing management', 'Управление чертежами', 'Zeichnungsverwaltung'),
  ('PDF', 'PDF', 'PDF', 'PDF'),
  ('The drawing file could not be copied.', 'The drawing file could not be copied.',
   'Не удалось скопировать файл чертежа.', 'Die Zeichnungsdatei konnte nicht kopiert werden.');
