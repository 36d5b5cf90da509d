-- Version row of the product database "V1.0".
INSERT INTO Version (VERSION) VALUES ('V1.0');
