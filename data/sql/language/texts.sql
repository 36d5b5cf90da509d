-- The texts of the translation library itself: message-box buttons and the
-- language dialogs. Keys are the English texts without quotes.
INSERT INTO Language (INDEX_CODE, [INDEX], ENGLISH, CHINESE, NOTES) VALUES
  ('SYS_0000000001', 'Yes', 'Yes', '是', ''),
  ('SYS_0000000002', 'No', 'No', '否', ''),
  ('SYS_0000000003', 'Cancel', 'Cancel', '取消', ''),
  ('SYS_0000000004', 'Ok', 'OK', '确定', ''),
  ('SYS_0000000005', 'OK', 'OK', '确定', ''),
  ('SYS_0000000006', 'Select', 'Select', '选择', '选择');

-- Status text of the toolbelt.
INSERT INTO Language (INDEX_CODE, [INDEX], ENGLISH, CHINESE, NOTES) VALUES
  ('SYS_0000000007', 'Ready', 'Ready', '就绪', '');
