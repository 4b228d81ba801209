-- The empty storeroom database, current schema, for SQL Server (one batch, run in the target
-- database).
-- Columns that rows are found by (names, and the project and type names used as keys) use the
-- binary collation Chinese_PRC_BIN2, so they compare exactly (case, accents, width and kana
-- count) as the program's own string comparisons and the file database do. Other texts keep the
-- database's default collation, so searches with LIKE behave as the users expect there.
-- Every table has a primary key, so that a row read through a recordset can be written back.
-- Keys are bigint identities, as are the columns that name another row's key: a key is held at
-- 64 bits everywhere and an identity is never handed out twice.
-- No foreign keys: the program keeps copies, not references, and deleting reference data must
-- not touch the rows that name it.

-- One transaction: the schema appears whole or not at all.
SET XACT_ABORT ON;
BEGIN TRANSACTION;

CREATE TABLE [dbo].[user_type] (
    [id]              [bigint] IDENTITY(1,1) NOT NULL,
    [name]            [nvarchar](50) COLLATE Chinese_PRC_BIN2 NOT NULL,
    [quanxian]        [int] NOT NULL DEFAULT 0,   -- permission word as its signed 32-bit pattern
    CONSTRAINT [PK_user_type] PRIMARY KEY CLUSTERED ([id] ASC)
);
CREATE INDEX [IX_user_type_name] ON [dbo].[user_type] ([name]);

CREATE TABLE [dbo].[user_info] (
    [id]              [bigint] IDENTITY(1,1) NOT NULL,
    [name]            [nvarchar](50) COLLATE Chinese_PRC_BIN2 NOT NULL,
    [mima]            [nvarchar](255) NULL,        -- salted password hash, never the password
    [leibie]          [nvarchar](50) COLLATE Chinese_PRC_BIN2 NULL,
    CONSTRAINT [PK_user_info] PRIMARY KEY CLUSTERED ([id] ASC)
);
CREATE INDEX [IX_user_info_name] ON [dbo].[user_info] ([name]);

CREATE TABLE [dbo].[caozuo_jilu] (
    [id]              [bigint] IDENTITY(1,1) NOT NULL,
    [neirong]         [nvarchar](255) NULL,
    [fangshi]         [nvarchar](50) NULL,
    [caozuo_user]     [nvarchar](50) NULL,
    [riqi]            [datetime] NULL,
    [beizhu]          [nvarchar](50) NULL,
    CONSTRAINT [PK_caozuo_jilu] PRIMARY KEY CLUSTERED ([id] ASC)
);
CREATE INDEX [IX_caozuo_jilu_riqi] ON [dbo].[caozuo_jilu] ([riqi]);

CREATE TABLE [dbo].[shipin_type] (
    [id]              [bigint] IDENTITY(1,1) NOT NULL,
    [name]            [nvarchar](50) COLLATE Chinese_PRC_BIN2 NOT NULL,
    [beizhu]          [nvarchar](50) NULL,
    CONSTRAINT [PK_shipin_type] PRIMARY KEY CLUSTERED ([id] ASC)
);
CREATE INDEX [IX_shipin_type_name] ON [dbo].[shipin_type] ([name]);

CREATE TABLE [dbo].[jiliangdanwei] (
    [id]              [bigint] IDENTITY(1,1) NOT NULL,
    [name]            [nvarchar](50) COLLATE Chinese_PRC_BIN2 NOT NULL,
    [beizhu]          [nvarchar](50) NULL,
    CONSTRAINT [PK_jiliangdanwei] PRIMARY KEY CLUSTERED ([id] ASC)
);
CREATE INDEX [IX_jiliangdanwei_name] ON [dbo].[jiliangdanwei] ([name]);

CREATE TABLE [dbo].[guige_info] (
    [id]              [bigint] IDENTITY(1,1) NOT NULL,
    [name]            [nvarchar](50) COLLATE Chinese_PRC_BIN2 NOT NULL,
    [beizhu]          [nvarchar](50) NULL,
    CONSTRAINT [PK_guige_info] PRIMARY KEY CLUSTERED ([id] ASC)
);
CREATE INDEX [IX_guige_info_name] ON [dbo].[guige_info] ([name]);

CREATE TABLE [dbo].[xiangmu_info] (
    [id]              [bigint] IDENTITY(1,1) NOT NULL,
    [name]            [nvarchar](50) COLLATE Chinese_PRC_BIN2 NOT NULL,
    [xuesheng_num]    [int] NULL DEFAULT 0,
    [price]           [float] NULL DEFAULT 0,
    CONSTRAINT [PK_xiangmu_info] PRIMARY KEY CLUSTERED ([id] ASC)
);
CREATE INDEX [IX_xiangmu_info_name] ON [dbo].[xiangmu_info] ([name]);

CREATE TABLE [dbo].[chuku_xiangmu] (
    [id]              [bigint] IDENTITY(1,1) NOT NULL,
    [name]            [nvarchar](50) COLLATE Chinese_PRC_BIN2 NOT NULL,
    [beizhu]          [nvarchar](50) NULL,
    CONSTRAINT [PK_chuku_xiangmu] PRIMARY KEY CLUSTERED ([id] ASC)
);
CREATE INDEX [IX_chuku_xiangmu_name] ON [dbo].[chuku_xiangmu] ([name]);

CREATE TABLE [dbo].[gonghuoshang_info] (
    [id]              [bigint] IDENTITY(1,1) NOT NULL,
    [name]            [nvarchar](50) COLLATE Chinese_PRC_BIN2 NULL,
    [zhizhao]         [nvarchar](50) NULL,
    [xukezheng]       [nvarchar](50) NULL,
    [lianxi]          [nvarchar](50) NULL,
    [other_zheng]     [nvarchar](50) NULL,
    CONSTRAINT [PK_gonghuoshang_info] PRIMARY KEY CLUSTERED ([id] ASC)
);
CREATE INDEX [IX_gonghuoshang_info_name] ON [dbo].[gonghuoshang_info] ([name]);

CREATE TABLE [dbo].[shipin_info] (
    [shipin_id]       [bigint] IDENTITY(1,1) NOT NULL,
    [name]            [nvarchar](50) COLLATE Chinese_PRC_BIN2 NULL,
    [danwei]          [nvarchar](50) NULL,
    [guige]           [nvarchar](50) NULL,
    [type]            [nvarchar](50) NULL,
    [qiye_name]       [nvarchar](50) NULL,
    [cunfangdi]       [nvarchar](50) NULL,
    [baozhi_days]     [int] NULL DEFAULT 1,
    [ghs_id]          [bigint] NULL,
    [gonghuoshang]    [nvarchar](50) NULL,
    [ghs_lianxi]      [nvarchar](50) NULL,
    [ghs_zhizhao]     [nvarchar](50) NULL,
    [ghs_xukezheng]   [nvarchar](50) NULL,
    [ghs_other_zheng] [nvarchar](50) NULL,
    CONSTRAINT [PK_shipin_info] PRIMARY KEY CLUSTERED ([shipin_id] ASC)
);
CREATE INDEX [IX_shipin_info_name] ON [dbo].[shipin_info] ([name]);
CREATE INDEX [IX_shipin_info_ghs_id] ON [dbo].[shipin_info] ([ghs_id]);

CREATE TABLE [dbo].[shipin_caigou] (
    [caigou_id]       [bigint] IDENTITY(1,1) NOT NULL,
    [shipin_id]       [bigint] NULL,
    [name]            [nvarchar](50) COLLATE Chinese_PRC_BIN2 NULL,
    [danwei]          [nvarchar](50) NULL,
    [guige]           [nvarchar](50) NULL,
    [type]            [nvarchar](50) NULL,
    [qiye_name]       [nvarchar](50) NULL,
    [cunfangdi]       [nvarchar](50) NULL,
    [ghs_id]          [bigint] NULL,
    [gonghuoshang]    [nvarchar](50) NULL,
    [ghs_lianxi]      [nvarchar](50) NULL,
    [ghs_zhizhao]     [nvarchar](50) NULL,
    [ghs_xukezheng]   [nvarchar](50) NULL,
    [ghs_other_zheng] [nvarchar](50) NULL,
    [shengchan_riqi]  [datetime] NULL,
    [shengchan_pihao] [nvarchar](50) NULL,
    [caigou_riqi]     [datetime] NULL,
    [baozhi_riqi]     [datetime] NULL,
    [num]             [float] NULL DEFAULT 0,
    [price]           [float] NULL DEFAULT 0,
    [pici]            [int] NULL DEFAULT 0,
    [zhuangtai]       [int] NULL DEFAULT 0,
    [caigou_user]     [nvarchar](50) NULL,
    [xiangmu]         [nvarchar](50) NULL,
    [danjuhao]        [nvarchar](50) NULL,
    CONSTRAINT [PK_shipin_caigou] PRIMARY KEY CLUSTERED ([caigou_id] ASC)
);
-- The batch number counts the purchases of one name on one day.
CREATE INDEX [IX_shipin_caigou_name_riqi] ON [dbo].[shipin_caigou] ([name], [caigou_riqi]);
CREATE INDEX [IX_shipin_caigou_shipin_id] ON [dbo].[shipin_caigou] ([shipin_id]);
CREATE INDEX [IX_shipin_caigou_ghs_id] ON [dbo].[shipin_caigou] ([ghs_id]);
-- Reports ask for one project's days, lists for days alone.
CREATE INDEX [IX_shipin_caigou_xiangmu_caigou_riqi] ON [dbo].[shipin_caigou] ([xiangmu], [caigou_riqi]);
CREATE INDEX [IX_shipin_caigou_caigou_riqi] ON [dbo].[shipin_caigou] ([caigou_riqi]);

CREATE TABLE [dbo].[shipin_ruku] (
    [ruku_id]         [bigint] IDENTITY(1,1) NOT NULL,
    [caigou_id]       [bigint] NULL,
    [shipin_id]       [bigint] NULL,
    [name]            [nvarchar](50) COLLATE Chinese_PRC_BIN2 NULL,
    [danwei]          [nvarchar](50) NULL,
    [guige]           [nvarchar](50) NULL,
    [type]            [nvarchar](50) NULL,
    [qiye_name]       [nvarchar](50) NULL,
    [cunfangdi]       [nvarchar](50) NULL,
    [ghs_id]          [bigint] NULL,
    [gonghuoshang]    [nvarchar](50) NULL,
    [ghs_lianxi]      [nvarchar](50) NULL,
    [ghs_zhizhao]     [nvarchar](50) NULL,
    [ghs_xukezheng]   [nvarchar](50) NULL,
    [ghs_other_zheng] [nvarchar](50) NULL,
    [shengchan_riqi]  [datetime] NULL,
    [shengchan_pihao] [nvarchar](50) NULL,
    [caigou_riqi]     [datetime] NULL,
    [baozhi_riqi]     [datetime] NULL,
    [num]             [float] NULL DEFAULT 0,
    [price]           [float] NULL DEFAULT 0,
    [pici]            [int] NULL DEFAULT 0,
    [caigou_user]     [nvarchar](50) NULL,
    [xiangmu]         [nvarchar](50) NULL,
    [danjuhao]        [nvarchar](50) NULL,
    [ruku_riqi]       [datetime] NULL,
    [ruku_user]       [nvarchar](50) NULL,
    [kucun_num]       [float] NULL DEFAULT 0,
    [chuku_price]     [decimal](38, 18) NULL DEFAULT 0,
    CONSTRAINT [PK_shipin_ruku] PRIMARY KEY CLUSTERED ([ruku_id] ASC)
);
CREATE INDEX [IX_shipin_ruku_caigou_id] ON [dbo].[shipin_ruku] ([caigou_id]);
CREATE INDEX [IX_shipin_ruku_shipin_id] ON [dbo].[shipin_ruku] ([shipin_id]);
CREATE INDEX [IX_shipin_ruku_ghs_id] ON [dbo].[shipin_ruku] ([ghs_id]);
CREATE INDEX [IX_shipin_ruku_xiangmu_ruku_riqi] ON [dbo].[shipin_ruku] ([xiangmu], [ruku_riqi]);
CREATE INDEX [IX_shipin_ruku_xiangmu_caigou_riqi] ON [dbo].[shipin_ruku] ([xiangmu], [caigou_riqi]);
CREATE INDEX [IX_shipin_ruku_ruku_riqi] ON [dbo].[shipin_ruku] ([ruku_riqi]);
CREATE INDEX [IX_shipin_ruku_caigou_riqi] ON [dbo].[shipin_ruku] ([caigou_riqi]);

CREATE TABLE [dbo].[shipin_chuku] (
    [chuku_id]        [bigint] IDENTITY(1,1) NOT NULL,
    [ruku_id]         [bigint] NULL,
    [caigou_id]       [bigint] NULL,
    [shipin_id]       [bigint] NULL,
    [name]            [nvarchar](50) COLLATE Chinese_PRC_BIN2 NULL,
    [danwei]          [nvarchar](50) NULL,
    [guige]           [nvarchar](50) NULL,
    [type]            [nvarchar](50) NULL,
    [qiye_name]       [nvarchar](50) NULL,
    [cunfangdi]       [nvarchar](50) NULL,
    [ghs_id]          [bigint] NULL,
    [gonghuoshang]    [nvarchar](50) NULL,
    [ghs_lianxi]      [nvarchar](50) NULL,
    [ghs_zhizhao]     [nvarchar](50) NULL,
    [ghs_xukezheng]   [nvarchar](50) NULL,
    [ghs_other_zheng] [nvarchar](50) NULL,
    [shengchan_riqi]  [datetime] NULL,
    [shengchan_pihao] [nvarchar](50) NULL,
    [caigou_riqi]     [datetime] NULL,
    [baozhi_riqi]     [datetime] NULL,
    [num]             [float] NULL DEFAULT 0,
    [price]           [float] NULL DEFAULT 0,
    [pici]            [int] NULL DEFAULT 0,
    [caigou_user]     [nvarchar](50) NULL,
    [xiangmu]         [nvarchar](50) NULL,
    [danjuhao]        [nvarchar](50) NULL,
    [ruku_riqi]       [datetime] NULL,
    [ruku_user]       [nvarchar](50) NULL,
    [kucun_num]       [float] NULL DEFAULT 0,  -- what the stock-in held just after this issue
    [chuku_price]     [decimal](38, 18) NULL DEFAULT 0,
    [chuku_riqi]      [datetime] NULL,
    [chuku_yuanyin]   [nvarchar](50) NULL,
    [chuku_num]       [float] NULL DEFAULT 0,
    [chuku_user]      [nvarchar](50) NULL,
    [ck_xiangmu]      [nvarchar](50) NULL,
    [ck_danhao]       [nvarchar](50) NULL,
    [chuku_xiangmu_id] [bigint] NULL,
    CONSTRAINT [PK_shipin_chuku] PRIMARY KEY CLUSTERED ([chuku_id] ASC)
);
CREATE INDEX [IX_shipin_chuku_ruku_id] ON [dbo].[shipin_chuku] ([ruku_id]);
CREATE INDEX [IX_shipin_chuku_caigou_id] ON [dbo].[shipin_chuku] ([caigou_id]);
CREATE INDEX [IX_shipin_chuku_shipin_id] ON [dbo].[shipin_chuku] ([shipin_id]);
CREATE INDEX [IX_shipin_chuku_ghs_id] ON [dbo].[shipin_chuku] ([ghs_id]);
CREATE INDEX [IX_shipin_chuku_xiangmu_chuku_riqi] ON [dbo].[shipin_chuku] ([xiangmu], [chuku_riqi]);
CREATE INDEX [IX_shipin_chuku_chuku_riqi] ON [dbo].[shipin_chuku] ([chuku_riqi]);
CREATE INDEX [IX_shipin_chuku_caigou_riqi] ON [dbo].[shipin_chuku] ([caigou_riqi]);
CREATE INDEX [IX_shipin_chuku_ruku_riqi] ON [dbo].[shipin_chuku] ([ruku_riqi]);

CREATE TABLE [dbo].[meiri_taizhang] (
    [id]              [bigint] IDENTITY(1,1) NOT NULL,
    [riqi]            [datetime] NULL,
    [xiangmu]         [nvarchar](50) COLLATE Chinese_PRC_BIN2 NULL,
    [yinggai_renshu]  [int] NULL DEFAULT 0,
    [shiji_renshu]    [int] NULL DEFAULT 0,
    [price]           [float] NULL DEFAULT 0,
    [shiji_zhichu_num] [float] NULL DEFAULT 0,
    [shengyu_num]     [float] NULL DEFAULT 0,
    [guanli_user]     [nvarchar](50) NULL,
    [chuhuo_user]     [nvarchar](50) NULL,
    [fenguan_lingdao] [nvarchar](50) NULL,
    [shipu]           [nvarchar](1000) NULL,
    [beizhu]          [nvarchar](50) NULL,
    CONSTRAINT [PK_meiri_taizhang] PRIMARY KEY CLUSTERED ([id] ASC)
);
-- One row per project and calendar day.
CREATE INDEX [IX_meiri_taizhang_xiangmu_riqi] ON [dbo].[meiri_taizhang] ([xiangmu], [riqi]);

COMMIT TRANSACTION;
