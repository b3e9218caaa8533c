-- Code tables: every project inherits them, rows included, from the template database.
-- Lists that a page shows without an ORDER BY come back in the order the rows are written here.

CREATE TABLE GEO_SAMPLE_SHAPE_TB (
  SHAPE_CODE  TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
  SHAPE_NAME  TEXT COLLATE NOCASE NOT NULL
) STRICT;
INSERT INTO GEO_SAMPLE_SHAPE_TB (SHAPE_CODE, SHAPE_NAME) VALUES
  ('BS', '블록시료'),
  ('CR', '암석코어'),
  ('DS', '교란시료'),
  ('SS', '표준관입시료'),
  ('UD', '불교란시료');

-- Sampling methods; the sample page lists them by the last character of METHOD_CODE.
CREATE TABLE GEO_SAMPLE_METHOD_TB (
  METHOD_CODE  TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
  METHOD_NAME  TEXT COLLATE NOCASE NOT NULL
) STRICT;
INSERT INTO GEO_SAMPLE_METHOD_TB (METHOD_CODE, METHOD_NAME) VALUES
  ('M1', '스플릿스푼 샘플러'),
  ('M2', '얇은관 샘플러'),
  ('M3', '피스톤 샘플러'),
  ('M4', '데니슨 샘플러'),
  ('M5', '코어배럴'),
  ('M6', '핸드오거'),
  ('M7', '블록 채취');

-- Engineering layer names. The residual soil layer is stored as "잔류토층"; the pages show and
-- accept it as "잔적토층".
CREATE TABLE GEO_ENG_LAYER (
  ID              INTEGER NOT NULL PRIMARY KEY,
  ENG_LAYER_NAME  TEXT COLLATE NOCASE NOT NULL
) STRICT;
INSERT INTO GEO_ENG_LAYER (ID, ENG_LAYER_NAME) VALUES
  (1, '경암층'),
  (2, '보통암층'),
  (3, '연암층'),
  (4, '풍화암층'),
  (5, '풍화토층'),
  (6, '잔류토층'),
  (7, '충적토층'),
  (8, '붕적토층'),
  (9, '퇴적토층'),
  (10, '매립토층');

-- Coordinate systems of the borehole page.
CREATE TABLE GEO_COORDINATE (
  COORDINATE_CODE  INTEGER NOT NULL PRIMARY KEY,
  COORDINATE_S     TEXT COLLATE NOCASE NOT NULL
) STRICT;
INSERT INTO GEO_COORDINATE (COORDINATE_CODE, COORDINATE_S) VALUES
  (1, '동해원점'),
  (2, '동부원점'),
  (3, '중부원점'),
  (4, '서부원점'),
  (5, 'WGS84'),
  (6, 'GRS80');

-- Large classes of construction (two-digit codes) and their small classes, whose codes begin
-- with the code of their large class.
CREATE TABLE geo_class (
  class_code  TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
  class_name  TEXT COLLATE NOCASE NOT NULL
) STRICT;
INSERT INTO geo_class (class_code, class_name) VALUES
  ('01', '도로'),
  ('02', '철도'),
  ('03', '항만'),
  ('04', '공항'),
  ('05', '수자원'),
  ('06', '단지'),
  ('07', '건축'),
  ('08', '기타');

CREATE TABLE geo_class_detail (
  class_detail_code  TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
  class_detail_name  TEXT COLLATE NOCASE NOT NULL,
  class_code         TEXT COLLATE NOCASE NOT NULL REFERENCES geo_class (class_code),
  CHECK (substr(class_detail_code, 1, 2) = class_code)
) STRICT;
INSERT INTO geo_class_detail (class_detail_code, class_detail_name, class_code) VALUES
  ('0101', '고속국도', '01'),
  ('0102', '일반국도', '01'),
  ('0103', '지방도', '01'),
  ('0104', '시군도', '01'),
  ('0201', '고속철도', '02'),
  ('0202', '일반철도', '02'),
  ('0203', '도시철도', '02'),
  ('0301', '항만시설', '03'),
  ('0302', '어항시설', '03'),
  ('0303', '방파제', '03'),
  ('0401', '활주로', '04'),
  ('0402', '계류장', '04'),
  ('0403', '공항부대시설', '04'),
  ('0501', '댐', '05'),
  ('0502', '하천', '05'),
  ('0503', '상하수도', '05'),
  ('0601', '택지개발', '06'),
  ('0602', '산업단지', '06'),
  ('0603', '관광단지', '06'),
  ('0701', '공동주택', '07'),
  ('0702', '일반건축물', '07'),
  ('0801', '기타시설', '08');
CREATE INDEX geo_class_detail_class ON geo_class_detail (class_code);

CREATE TABLE geo_construction (
  CONSTRUCTION_CODE  INTEGER NOT NULL PRIMARY KEY,
  CONSTRUCTION_NAME  TEXT COLLATE NOCASE NOT NULL
) STRICT;
INSERT INTO geo_construction (CONSTRUCTION_CODE, CONSTRUCTION_NAME) VALUES
  (1, '계획'),
  (2, '기본설계'),
  (3, '실시설계'),
  (4, '시공'),
  (5, '준공'),
  (6, '유지관리');

-- Facility types. "도로" and "선형" have a section from start to end; "단지" and "면형" an area.
CREATE TABLE geo_Institution (
  Institution_code  INTEGER NOT NULL PRIMARY KEY,
  Institution_name  TEXT COLLATE NOCASE NOT NULL
) STRICT;
INSERT INTO geo_Institution (Institution_code, Institution_name) VALUES
  (1, '도로'),
  (2, '선형'),
  (3, '기타'),
  (4, '단지'),
  (5, '면형');

-- Clients. The first row in name order is the entry for a client typed in by hand.
CREATE TABLE GEO_MASTER_COMPANY (
  MASTER_ID    INTEGER NOT NULL PRIMARY KEY,
  MASTER_NAME  TEXT COLLATE NOCASE NOT NULL
) STRICT;
INSERT INTO GEO_MASTER_COMPANY (MASTER_ID, MASTER_NAME) VALUES
  (1, '=== 직접입력 ==='),
  (2, '국토교통부'),
  (3, '해양수산부'),
  (4, '한국도로공사'),
  (5, '국가철도공단'),
  (6, '한국토지주택공사'),
  (7, '한국수자원공사'),
  (8, '한국농어촌공사'),
  (9, '한국공항공사'),
  (10, '인천국제공항공사'),
  (11, '한국전력공사'),
  (12, '지방자치단체');

-- Hole diameters, listed in this order.
CREATE TABLE geo_hole_dia (
  hole_dia  TEXT COLLATE NOCASE NOT NULL
) STRICT;
INSERT INTO geo_hole_dia (hole_dia) VALUES
  ('EX'),
  ('AX'),
  ('BX'),
  ('NX'),
  ('HX'),
  ('PX');

CREATE TABLE GEO_BORING_METHOD (
  METHOD_ID      INTEGER NOT NULL PRIMARY KEY,
  BORING_METHOD  TEXT COLLATE NOCASE NOT NULL
) STRICT;
INSERT INTO GEO_BORING_METHOD (METHOD_ID, BORING_METHOD) VALUES
  (1, '회전수세식'),
  (2, '회전충격식'),
  (3, '와이어라인'),
  (4, '오거식'),
  (5, '충격식'),
  (6, '핸드오거');
