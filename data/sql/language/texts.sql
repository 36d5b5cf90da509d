-- The texts of the translation library itself: message-box buttons and the
-- language dialogs. Keys are the English texts without quotes.
INSERT INTO Language (INDEX_CODE, [INDEX], ENGLISH, CHINESE, GERMAN, RUSSIAN, NOTES) VALUES
  ('SYS_0000000001', 'Yes', 'Yes', '是', 'Ja', 'Да', ''),
  ('SYS_0000000002', 'No', 'No', '否', 'Nein', 'Нет', ''),
  ('SYS_0000000003', 'Cancel', 'Cancel', '取消', 'Abbrechen', 'Отмена', ''),
  ('SYS_0000000004', 'Ok', 'OK', '确定', 'OK', 'ОК', ''),
  ('SYS_0000000005', 'OK', 'OK', '确定', 'OK', 'ОК', ''),
  ('SYS_0000000006', 'Select', 'Select', '选择', 'Auswählen', 'Выбор', '选择');

-- Status text of the toolbelt.
INSERT INTO Language (INDEX_CODE, [INDEX], ENGLISH, CHINESE, GERMAN, RUSSIAN, NOTES) VALUES
  ('SYS_0000000007', 'Ready', 'Ready', '就绪', 'Bereit', 'Готово', '');

-- Labels, choices and descriptions of the option dialog (Parameter.db3).
INSERT INTO Language (INDEX_CODE, [INDEX], ENGLISH, CHINESE, GERMAN, RUSSIAN, NOTES) VALUES
  ('SYS_0000000100', 'General', 'General', '常规', 'Allgemein', 'Общие', ''),
  ('SYS_0000000101', 'Display', 'Display', '显示', 'Anzeige', 'Отображение', ''),
  ('SYS_0000000102', 'Unit system', 'Unit system', '单位制', 'Einheitensystem', 'Система единиц', ''),
  ('SYS_0000000103', 'Units in which loads, lengths and temperatures are shown.', 'Units in which loads, lengths and temperatures are shown.', '负荷、长度和温度的显示单位。', 'Einheiten, in denen Lasten, Längen und Temperaturen angezeigt werden.', 'Единицы, в которых показываются нагрузки, длины и температуры.', ''),
  ('SYS_0000000104', 'Metric', 'Metric', '公制', 'Metrisch', 'Метрическая', ''),
  ('SYS_0000000105', 'British', 'British', '英制', 'Britisch', 'Британская', ''),
  ('SYS_0000000106', 'Autosave interval (min)', 'Autosave interval (min)', '自动保存间隔（分钟）', 'Speicherintervall (min)', 'Интервал автосохранения (мин)', ''),
  ('SYS_0000000107', 'Minutes between automatic saves of the project; 0 turns autosave off.', 'Minutes between automatic saves of the project; 0 turns autosave off.', '项目自动保存的间隔分钟数；0 表示关闭自动保存。', 'Minuten zwischen zwei automatischen Speicherungen des Projekts; 0 schaltet das automatische Speichern aus.', 'Минуты между автоматическими сохранениями проекта; 0 отключает автосохранение.', ''),
  ('SYS_0000000108', 'Room name prefix', 'Room name prefix', '房间名称前缀', 'Präfix Raumname', 'Префикс имени помещения', ''),
  ('SYS_0000000109', 'Text put in front of the number of every new room.', 'Text put in front of the number of every new room.', '每个新房间编号前的文字。', 'Text vor der Nummer jedes neuen Raums.', 'Текст перед номером каждого нового помещения.', ''),
  ('SYS_0000000110', 'Pipe line style', 'Pipe line style', '管线样式', 'Linienart der Rohre', 'Стиль линий трубопроводов', ''),
  ('SYS_0000000111', 'How refrigerant pipes are drawn in the piping diagram.', 'How refrigerant pipes are drawn in the piping diagram.', '配管图中冷媒管的画法。', 'Wie die Kältemittelleitungen im Rohrplan gezeichnet werden.', 'Как изображаются трубопроводы хладагента на схеме.', ''),
  ('SYS_0000000112', 'Solid', 'Solid', '实线', 'Durchgezogen', 'Сплошная', ''),
  ('SYS_0000000113', 'Dashed', 'Dashed', '虚线', 'Gestrichelt', 'Штриховая', ''),
  ('SYS_0000000114', 'Dotted', 'Dotted', '点线', 'Gepunktet', 'Пунктирная', ''),
  ('SYS_0000000115', 'Show grid', 'Show grid', '显示网格', 'Raster anzeigen', 'Показывать сетку', ''),
  ('SYS_0000000116', 'Shows the drawing grid behind the diagrams.', 'Shows the drawing grid behind the diagrams.', '在图形后面显示绘图网格。', 'Zeigt das Zeichenraster hinter den Plänen.', 'Показывает сетку чертежа под схемами.', ''),
  ('SYS_0000000117', 'Report logo', 'Report logo', '报告标志', 'Berichtslogo', 'Логотип отчёта', ''),
  ('SYS_0000000118', 'Picture printed at the head of every report.', 'Picture printed at the head of every report.', '打印在每份报告开头的图片。', 'Bild, das oben auf jeden Bericht gedruckt wird.', 'Изображение в заголовке каждого отчёта.', '');

-- The registry's error box of the controls library and the drafting
-- program's window and messages.
INSERT INTO Language (INDEX_CODE, [INDEX], ENGLISH, CHINESE, GERMAN, RUSSIAN, NOTES) VALUES
  ('SYS_0000000200', 'Error', 'Error', '错误', 'Fehler', 'Ошибка', ''),
  ('SYS_0000000201', 'Reg Fail', 'Reg Fail', '读取注册表失败', 'Registrierung konnte nicht gelesen werden', 'Не удалось прочитать реестр', ''),
  ('SYS_0000000202', 'Notice', 'Notice', '提示', 'Hinweis', 'Уведомление', ''),
  ('SYS_0000000210', 'Piping Diagram', 'Piping Diagram', '配管图', 'Rohrleitungsplan', 'Схема трубопроводов', ''),
  ('SYS_0000000211', 'Wiring Diagram', 'Wiring Diagram', '接线图', 'Verdrahtungsplan', 'Схема соединений', ''),
  ('SYS_0000000212', 'Data File', 'Data File', '数据文件', 'Datendatei', 'Файл данных', ''),
  ('SYS_0000000213', 'All Files', 'All Files', '所有文件', 'Alle Dateien', 'Все файлы', ''),
  ('SYS_0000000214', 'File open failed', 'File open failed', '文件打开失败', 'Die Datei konnte nicht geöffnet werden', 'Не удалось открыть файл', ''),
  ('SYS_0000000215', 'The CAD drawing (DXF) could not be written.', 'The CAD drawing (DXF) could not be written.', '无法写入CAD图纸(DXF)。', 'Die CAD-Zeichnung (DXF) konnte nicht geschrieben werden.', 'Не удалось записать чертёж САПР (DXF).', ''),
  ('SYS_0000000216', 'The CAD drawing (DXF) has been written. Open it now?', 'The CAD drawing (DXF) has been written. Open it now?', 'CAD图纸(DXF)已写入。现在打开吗？', 'Die CAD-Zeichnung (DXF) wurde geschrieben. Jetzt öffnen?', 'Чертёж САПР (DXF) записан. Открыть его сейчас?', ''),
  ('SYS_0000000217', 'Systems named as an earlier system of the file are listed and drawn as: %s.', 'Systems named as an earlier system of the file are listed and drawn as: %s.', '与文件中前面系统同名的系统列出并绘制为：%s。', 'Systeme, die wie ein früheres System der Datei heißen, werden aufgeführt und gezeichnet als: %s.', 'Системы с именем более ранней системы файла показаны и начерчены как: %s.', ''),
  ('SYS_0000000218', 'Indoor units whose unit data the file lacks are drawn without a model: %s.', 'Indoor units whose unit data the file lacks are drawn without a model: %s.', '文件中缺少机组数据的室内机绘制时不带型号：%s。', 'Innengeräte, deren Gerätedaten in der Datei fehlen, werden ohne Modell gezeichnet: %s.', 'Внутренние блоки, данных о которых нет в файле, начерчены без модели: %s.', ''),
  ('SYS_0000000219', 'Values of the file that are no numbers, or lie beyond any design, are left out of the drawings: %s. Open the project in the design program to see which.', 'Values of the file that are no numbers, or lie beyond any design, are left out of the drawings: %s. Open the project in the design program to see which.', '文件中非数字或超出任何设计范围的值未绘入图纸：%s。请在设计程序中打开项目查看具体内容。', 'Werte der Datei, die keine Zahlen sind oder außerhalb jeder Auslegung liegen, werden in den Zeichnungen weggelassen: %s. Öffnen Sie das Projekt im Auslegungsprogramm, um sie zu sehen.', 'Значения файла, которые не являются числами или выходят за пределы любого проекта, не включены в чертежи: %s. Откройте проект в программе проектирования, чтобы увидеть, какие именно.', ''),
  ('SYS_0000000220', 'The file does not exist.', 'The file does not exist.', '文件不存在。', 'Die Datei existiert nicht.', 'Файл не существует.', ''),
  ('SYS_0000000221', 'There is no permission to read the file.', 'There is no permission to read the file.', '没有读取该文件的权限。', 'Es fehlt die Berechtigung, die Datei zu lesen.', 'Нет права на чтение файла.', ''),
  ('SYS_0000000222', 'The file could not be read.', 'The file could not be read.', '无法读取该文件。', 'Die Datei konnte nicht gelesen werden.', 'Не удалось прочитать файл.', ''),
  ('SYS_0000000223', 'It is a folder, not a file.', 'It is a folder, not a file.', '这是文件夹，不是文件。', 'Es ist ein Ordner, keine Datei.', 'Это папка, а не файл.', ''),
  ('SYS_0000000224', 'It is no ordinary file.', 'It is no ordinary file.', '这不是普通文件。', 'Es ist keine gewöhnliche Datei.', 'Это не обычный файл.', ''),
  ('SYS_0000000225', 'The file is empty.', 'The file is empty.', '文件为空。', 'Die Datei ist leer.', 'Файл пуст.', ''),
  ('SYS_0000000226', 'The file is no project file, or it is damaged.', 'The file is no project file, or it is damaged.', '该文件不是项目文件，或已损坏。', 'Die Datei ist keine Projektdatei oder beschädigt.', 'Файл не является файлом проекта или повреждён.', '');
