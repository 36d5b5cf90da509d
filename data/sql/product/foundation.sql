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
