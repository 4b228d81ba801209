-- The empty storeroom database, current schema, for the SQLite file database.
-- Text columns keep SQLite's default BINARY collation, so names compare exactly (case, accents
-- and width count) as the program's own string comparisons do.
-- Date columns are declared DATETIME and hold "YYYY-MM-DD HH:MM:SS" text; the provider reads any
-- column whose declared type contains DATE as a date. Identities use AUTOINCREMENT so that an id
-- is never handed out twice, even after the highest row was deleted. Tables without an id column
-- are keyed by rowid. No foreign keys: the program keeps copies, not references, and deleting
-- reference data must not touch the rows that name it.

-- One transaction: the schema appears whole or not at all, and is written once.
BEGIN;

CREATE TABLE user_type (
    name            TEXT NOT NULL,
    quanxian        INTEGER NOT NULL DEFAULT 0   -- permission word as its signed 32-bit pattern
);
CREATE INDEX ix_user_type_name ON user_type (name);

CREATE TABLE user_info (
    name            TEXT NOT NULL,
    mima            TEXT,                        -- password digest, never the password
    leibie          TEXT                         -- name of the user's type
);
CREATE INDEX ix_user_info_name ON user_info (name);

CREATE TABLE caozuo_jilu (
    id              INTEGER PRIMARY KEY AUTOINCREMENT,
    neirong         TEXT,
    fangshi         TEXT,
    caozuo_user     TEXT,
    riqi            DATETIME,
    beizhu          TEXT
);
CREATE INDEX ix_caozuo_jilu_riqi ON caozuo_jilu (riqi);
CREATE INDEX ix_caozuo_jilu_riqi_other_form ON caozuo_jilu (riqi) WHERE typeof(riqi) = 'text' AND riqi NOT GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]';

CREATE TABLE shipin_type (
    name            TEXT NOT NULL,
    beizhu          TEXT
);
CREATE INDEX ix_shipin_type_name ON shipin_type (name);

CREATE TABLE jiliangdanwei (
    name            TEXT NOT NULL,
    beizhu          TEXT
);
CREATE INDEX ix_jiliangdanwei_name ON jiliangdanwei (name);

CREATE TABLE guige_info (
    id              INTEGER PRIMARY KEY AUTOINCREMENT,
    name            TEXT NOT NULL,
    beizhu          TEXT
);
CREATE INDEX ix_guige_info_name ON guige_info (name);

CREATE TABLE xiangmu_info (
    name            TEXT NOT NULL,
    xuesheng_num    INTEGER DEFAULT 0,
    price           REAL DEFAULT 0
);
CREATE INDEX ix_xiangmu_info_name ON xiangmu_info (name);

CREATE TABLE chuku_xiangmu (
    id              INTEGER PRIMARY KEY AUTOINCREMENT,
    name            TEXT NOT NULL,
    beizhu          TEXT
);
CREATE INDEX ix_chuku_xiangmu_name ON chuku_xiangmu (name);

CREATE TABLE gonghuoshang_info (
    id              INTEGER PRIMARY KEY AUTOINCREMENT,
    name            TEXT,
    zhizhao         TEXT,
    xukezheng       TEXT,
    lianxi          TEXT,
    other_zheng     TEXT
);
CREATE INDEX ix_gonghuoshang_info_name ON gonghuoshang_info (name);

CREATE TABLE shipin_info (
    shipin_id       INTEGER PRIMARY KEY AUTOINCREMENT,
    name            TEXT,
    danwei          TEXT,
    guige           TEXT,
    type            TEXT,
    qiye_name       TEXT,
    cunfangdi       TEXT,
    baozhi_days     INTEGER DEFAULT 1,
    ghs_id          INTEGER,
    gonghuoshang    TEXT,
    ghs_lianxi      TEXT,
    ghs_zhizhao     TEXT,
    ghs_xukezheng   TEXT,
    ghs_other_zheng TEXT
);
CREATE INDEX ix_shipin_info_name ON shipin_info (name);
CREATE INDEX ix_shipin_info_ghs_id ON shipin_info (ghs_id);

CREATE TABLE shipin_caigou (
    caigou_id       INTEGER PRIMARY KEY AUTOINCREMENT,
    shipin_id       INTEGER,
    name            TEXT,
    danwei          TEXT,
    guige           TEXT,
    type            TEXT,
    qiye_name       TEXT,
    cunfangdi       TEXT,
    ghs_id          INTEGER,
    gonghuoshang    TEXT,
    ghs_lianxi      TEXT,
    ghs_zhizhao     TEXT,
    ghs_xukezheng   TEXT,
    ghs_other_zheng TEXT,
    shengchan_riqi  DATETIME,
    shengchan_pihao TEXT,
    caigou_riqi     DATETIME,
    baozhi_riqi     DATETIME,
    num             REAL DEFAULT 0,
    price           REAL DEFAULT 0,
    pici            INTEGER DEFAULT 0,
    zhuangtai       INTEGER DEFAULT 0,
    caigou_user     TEXT,
    xiangmu         TEXT,
    danjuhao        TEXT
);
-- The batch number counts the purchases of one name on one day.
CREATE INDEX ix_shipin_caigou_name_riqi ON shipin_caigou (name, caigou_riqi);
CREATE INDEX ix_shipin_caigou_shipin_id ON shipin_caigou (shipin_id);
CREATE INDEX ix_shipin_caigou_ghs_id ON shipin_caigou (ghs_id);
-- Reports ask for one project's days, lists for days alone.
CREATE INDEX ix_shipin_caigou_xiangmu_caigou_riqi ON shipin_caigou (xiangmu, caigou_riqi);
CREATE INDEX ix_shipin_caigou_caigou_riqi ON shipin_caigou (caigou_riqi);
CREATE INDEX ix_shipin_caigou_shengchan_riqi_other_form ON shipin_caigou (shengchan_riqi) WHERE typeof(shengchan_riqi) = 'text' AND shengchan_riqi NOT GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]';
CREATE INDEX ix_shipin_caigou_caigou_riqi_other_form ON shipin_caigou (caigou_riqi) WHERE typeof(caigou_riqi) = 'text' AND caigou_riqi NOT GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]';
CREATE INDEX ix_shipin_caigou_baozhi_riqi_other_form ON shipin_caigou (baozhi_riqi) WHERE typeof(baozhi_riqi) = 'text' AND baozhi_riqi NOT GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]';

CREATE TABLE shipin_ruku (
    ruku_id         INTEGER PRIMARY KEY AUTOINCREMENT,
    caigou_id       INTEGER,
    shipin_id       INTEGER,
    name            TEXT,
    danwei          TEXT,
    guige           TEXT,
    type            TEXT,
    qiye_name       TEXT,
    cunfangdi       TEXT,
    ghs_id          INTEGER,
    gonghuoshang    TEXT,
    ghs_lianxi      TEXT,
    ghs_zhizhao     TEXT,
    ghs_xukezheng   TEXT,
    ghs_other_zheng TEXT,
    shengchan_riqi  DATETIME,
    shengchan_pihao TEXT,
    caigou_riqi     DATETIME,
    baozhi_riqi     DATETIME,
    num             REAL DEFAULT 0,
    price           REAL DEFAULT 0,
    pici            INTEGER DEFAULT 0,
    caigou_user     TEXT,
    xiangmu         TEXT,
    danjuhao        TEXT,
    ruku_riqi       DATETIME,
    ruku_user       TEXT,
    kucun_num       REAL DEFAULT 0,
    chuku_price     REAL DEFAULT 0
);
CREATE INDEX ix_shipin_ruku_caigou_id ON shipin_ruku (caigou_id);
CREATE INDEX ix_shipin_ruku_shipin_id ON shipin_ruku (shipin_id);
CREATE INDEX ix_shipin_ruku_ghs_id ON shipin_ruku (ghs_id);
CREATE INDEX ix_shipin_ruku_xiangmu_ruku_riqi ON shipin_ruku (xiangmu, ruku_riqi);
CREATE INDEX ix_shipin_ruku_xiangmu_caigou_riqi ON shipin_ruku (xiangmu, caigou_riqi);
CREATE INDEX ix_shipin_ruku_ruku_riqi ON shipin_ruku (ruku_riqi);
CREATE INDEX ix_shipin_ruku_caigou_riqi ON shipin_ruku (caigou_riqi);
CREATE INDEX ix_shipin_ruku_shengchan_riqi_other_form ON shipin_ruku (shengchan_riqi) WHERE typeof(shengchan_riqi) = 'text' AND shengchan_riqi NOT GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]';
CREATE INDEX ix_shipin_ruku_caigou_riqi_other_form ON shipin_ruku (caigou_riqi) WHERE typeof(caigou_riqi) = 'text' AND caigou_riqi NOT GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]';
CREATE INDEX ix_shipin_ruku_baozhi_riqi_other_form ON shipin_ruku (baozhi_riqi) WHERE typeof(baozhi_riqi) = 'text' AND baozhi_riqi NOT GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]';
CREATE INDEX ix_shipin_ruku_ruku_riqi_other_form ON shipin_ruku (ruku_riqi) WHERE typeof(ruku_riqi) = 'text' AND ruku_riqi NOT GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]';

CREATE TABLE shipin_chuku (
    chuku_id        INTEGER PRIMARY KEY AUTOINCREMENT,
    ruku_id         INTEGER,
    caigou_id       INTEGER,
    shipin_id       INTEGER,
    name            TEXT,
    danwei          TEXT,
    guige           TEXT,
    type            TEXT,
    qiye_name       TEXT,
    cunfangdi       TEXT,
    ghs_id          INTEGER,
    gonghuoshang    TEXT,
    ghs_lianxi      TEXT,
    ghs_zhizhao     TEXT,
    ghs_xukezheng   TEXT,
    ghs_other_zheng TEXT,
    shengchan_riqi  DATETIME,
    shengchan_pihao TEXT,
    caigou_riqi     DATETIME,
    baozhi_riqi     DATETIME,
    num             REAL DEFAULT 0,
    price           REAL DEFAULT 0,
    pici            INTEGER DEFAULT 0,
    caigou_user     TEXT,
    xiangmu         TEXT,
    danjuhao        TEXT,
    ruku_riqi       DATETIME,
    ruku_user       TEXT,
    kucun_num       REAL DEFAULT 0,             -- what the stock-in held just after this issue
    chuku_price     REAL DEFAULT 0,
    chuku_riqi      DATETIME,
    chuku_yuanyin   TEXT,
    chuku_num       REAL DEFAULT 0,
    chuku_user      TEXT,
    ck_xiangmu      TEXT,
    ck_danhao       TEXT,
    chuku_xiangmu_id INTEGER
);
CREATE INDEX ix_shipin_chuku_ruku_id ON shipin_chuku (ruku_id);
CREATE INDEX ix_shipin_chuku_caigou_id ON shipin_chuku (caigou_id);
CREATE INDEX ix_shipin_chuku_shipin_id ON shipin_chuku (shipin_id);
CREATE INDEX ix_shipin_chuku_ghs_id ON shipin_chuku (ghs_id);
CREATE INDEX ix_shipin_chuku_xiangmu_chuku_riqi ON shipin_chuku (xiangmu, chuku_riqi);
CREATE INDEX ix_shipin_chuku_chuku_riqi ON shipin_chuku (chuku_riqi);
CREATE INDEX ix_shipin_chuku_caigou_riqi ON shipin_chuku (caigou_riqi);
CREATE INDEX ix_shipin_chuku_ruku_riqi ON shipin_chuku (ruku_riqi);
CREATE INDEX ix_shipin_chuku_shengchan_riqi_other_form ON shipin_chuku (shengchan_riqi) WHERE typeof(shengchan_riqi) = 'text' AND shengchan_riqi NOT GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]';
CREATE INDEX ix_shipin_chuku_caigou_riqi_other_form ON shipin_chuku (caigou_riqi) WHERE typeof(caigou_riqi) = 'text' AND caigou_riqi NOT GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]';
CREATE INDEX ix_shipin_chuku_baozhi_riqi_other_form ON shipin_chuku (baozhi_riqi) WHERE typeof(baozhi_riqi) = 'text' AND baozhi_riqi NOT GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]';
CREATE INDEX ix_shipin_chuku_ruku_riqi_other_form ON shipin_chuku (ruku_riqi) WHERE typeof(ruku_riqi) = 'text' AND ruku_riqi NOT GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]';
CREATE INDEX ix_shipin_chuku_chuku_riqi_other_form ON shipin_chuku (chuku_riqi) WHERE typeof(chuku_riqi) = 'text' AND chuku_riqi NOT GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]';

CREATE TABLE meiri_taizhang (
    id              INTEGER PRIMARY KEY AUTOINCREMENT,
    riqi            DATETIME,
    xiangmu         TEXT,
    yinggai_renshu  INTEGER DEFAULT 0,
    shiji_renshu    INTEGER DEFAULT 0,
    price           REAL DEFAULT 0,
    shiji_zhichu_num REAL DEFAULT 0,
    shengyu_num     REAL DEFAULT 0,
    guanli_user     TEXT,
    chuhuo_user     TEXT,
    fenguan_lingdao TEXT,
    shipu           TEXT,
    beizhu          TEXT
);
-- One row per project and calendar day.
CREATE INDEX ix_meiri_taizhang_xiangmu_riqi ON meiri_taizhang (xiangmu, riqi);
CREATE INDEX ix_meiri_taizhang_riqi_other_form ON meiri_taizhang (riqi) WHERE typeof(riqi) = 'text' AND riqi NOT GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]';

COMMIT;
