-- The guidebook database: six tables. Every text column compares with NOCASE_ES, the
-- program's text rule (case ignored for every Spanish letter, accented capitals and Ñ
-- included); the program registers it on each connection before it reads or writes.

-- Material index: one row per identification number and material name.
CREATE TABLE Yellow (
    ID               TEXT COLLATE NOCASE_ES,  -- four digits
    Name_of_material TEXT COLLATE NOCASE_ES,
    Guide_Number     INTEGER,                 -- 111 to 172
    Yellow_Key       INTEGER,                 -- rank in number order, then name
    Blue_Key         INTEGER,                 -- rank in name order, then number
    PIH              INTEGER DEFAULT 0,       -- 1: toxic by inhalation
    Water_reactive   TEXT COLLATE NOCASE_ES DEFAULT '',  -- 'W' or ''
    Chemical_Warfare TEXT COLLATE NOCASE_ES DEFAULT '',  -- 'Z' or ''
    Polymerization   TEXT COLLATE NOCASE_ES DEFAULT '',  -- 'P' or ''
    Supp_text        TEXT COLLATE NOCASE_ES DEFAULT ''   -- qualifier of the distances row
);
CREATE INDEX Yellow_by_number ON Yellow (Yellow_Key);
CREATE INDEX Yellow_by_name ON Yellow (Blue_Key);
-- A guide's materials, with every other field: the index views, the history and the
-- water-reactive list take their material fields from it without reading the rows.
CREATE INDEX Yellow_by_guide ON Yellow (Guide_Number, ID, Name_of_material, PIH, Water_reactive,
                                       Chemical_Warfare, Polymerization, Supp_text, Yellow_Key, Blue_Key);

-- The texts of the guide pages.
CREATE TABLE Sentences (
    Key       INTEGER PRIMARY KEY,
    Code      INTEGER,  -- role on the page: 0 plain, 1 bold, 2 product class,
                                 -- 3 heading bar, 4 sub-heading, 5 title, 6 bold in print
    Sentences TEXT COLLATE NOCASE_ES
);

-- Composition of the guide pages: one row per sentence placed on a page, in page order.
CREATE TABLE Guides_pages (
    Key           INTEGER PRIMARY KEY,
    Guide_page    INTEGER,
    Sentences_key INTEGER
);
CREATE INDEX Guides_pages_by_guide ON Guides_pages (Guide_page, Key);
-- The lists find each material's product-class line through its guide's rows: this index
-- answers that from the index alone, without reading the rows themselves.
CREATE INDEX Guides_pages_by_guide_sentence ON Guides_pages (Guide_page, Sentences_key);
-- The lists keep one sentence per guide, its product-class line: these find those lines first.
CREATE INDEX Sentences_by_code ON Sentences (Code);
CREATE INDEX Guides_pages_by_sentence ON Guides_pages (Sentences_key);

-- Initial isolation and protective action distances, as printed in the table.
CREATE TABLE Green (
    ID                     INTEGER,
    Name_of_material       TEXT COLLATE NOCASE_ES,
    SP_Isolate_meters      TEXT COLLATE NOCASE_ES DEFAULT '',
    SP_Isolate_feets       TEXT COLLATE NOCASE_ES DEFAULT '',
    SP_Protect_Day_km      TEXT COLLATE NOCASE_ES DEFAULT '',
    SP_Protect_Day_miles   TEXT COLLATE NOCASE_ES DEFAULT '',
    SP_Protect_Night_km    TEXT COLLATE NOCASE_ES DEFAULT '',
    SP_Protect_Night_miles TEXT COLLATE NOCASE_ES DEFAULT '',
    LP_Isolate_meters      TEXT COLLATE NOCASE_ES DEFAULT '',
    LP_Isolate_feets       TEXT COLLATE NOCASE_ES DEFAULT '',
    LP_Protect_Day_km      TEXT COLLATE NOCASE_ES DEFAULT '',
    LP_Protect_Day_miles   TEXT COLLATE NOCASE_ES DEFAULT '',
    LP_Protect_Night_km    TEXT COLLATE NOCASE_ES DEFAULT '',
    LP_Protect_Night_miles TEXT COLLATE NOCASE_ES DEFAULT ''
);
-- In the table's order (number, then name): the distances table reads its rows from here
-- without sorting them.
CREATE INDEX Green_by_number ON Green (ID, Name_of_material);

-- Materials that give off toxic gases when spilled in water, with up to three gases.
CREATE TABLE Water (
    ID                 TEXT COLLATE NOCASE_ES,
    First_product      TEXT COLLATE NOCASE_ES DEFAULT '',
    First_ID           TEXT COLLATE NOCASE_ES DEFAULT '',
    First_name_search  TEXT COLLATE NOCASE_ES DEFAULT '',
    Second_product     TEXT COLLATE NOCASE_ES DEFAULT '',
    Second_ID          TEXT COLLATE NOCASE_ES DEFAULT '',
    Second_name_search TEXT COLLATE NOCASE_ES DEFAULT '',
    Third_product      TEXT COLLATE NOCASE_ES DEFAULT '',
    Third_ID           TEXT COLLATE NOCASE_ES DEFAULT '',
    Third_name_search  TEXT COLLATE NOCASE_ES DEFAULT ''
);
-- The water-reactive list finds a material's rows here; without this index SQLite builds a
-- temporary one every time the list is read.
CREATE INDEX Water_by_number ON Water (ID);

-- History of consulted materials, the one table the program writes.
CREATE TABLE Summary (
    Key        INTEGER PRIMARY KEY AUTOINCREMENT,
    ID         TEXT COLLATE NOCASE_ES,
    Name       TEXT COLLATE NOCASE_ES,
    High_green INTEGER,
    Bold       INTEGER
);
-- The history list finds each material's history rows by number and name; without this index
-- SQLite builds a temporary one every time the list is read.
CREATE INDEX Summary_by_material ON Summary (ID, Name);
