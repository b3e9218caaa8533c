-- The metadata tables that the metadata table writers fill (a database of their own, not the project's).
CREATE TABLE mtdt_rpsbparty (rpsbpartyid INTEGER PRIMARY KEY, idvdname TEXT, orgname TEXT, pstname TEXT, rolecode TEXT,
  city TEXT, adminarea TEXT, postalcode TEXT, countrycode TEXT, linkage TEXT, funccode TEXT);
CREATE TABLE mtdt_metadata (metadataid TEXT PRIMARY KEY, metafileid TEXT, langcode TEXT, charsetcode TEXT, contactid INTEGER,
  datestamp TEXT, mtdtstdname TEXT, mtdtstdver TEXT, ellipcode TEXT, gstcode TEXT, basicptcode TEXT);
CREATE TABLE mtdt_hrchylevel (metadataid TEXT PRIMARY KEY, scopecode TEXT);
CREATE TABLE mtdt_hrchylevelname (metadataid TEXT PRIMARY KEY, name TEXT);
CREATE TABLE mtdt_voice (rpsbpartyid INTEGER, voiceid INTEGER, voicenum TEXT, PRIMARY KEY (rpsbpartyid, voiceid));
CREATE TABLE mtdt_fax (rpsbpartyid INTEGER, faxid INTEGER, faxnum TEXT, PRIMARY KEY (rpsbpartyid, faxid));
CREATE TABLE mtdt_email (rpsbpartyid INTEGER, emailid INTEGER, email TEXT, PRIMARY KEY (rpsbpartyid, emailid));
CREATE TABLE mtdt_deliverypt (rpsbpartyid INTEGER, deliveryptid INTEGER, deliverypt TEXT, PRIMARY KEY (rpsbpartyid, deliveryptid));
CREATE TABLE mtdt_refsystem (refsystemid INTEGER, metadataid TEXT, rsid TEXT, name TEXT, PRIMARY KEY (metadataid, refsystemid));
CREATE TABLE mtdt_format (mtdtfmid INTEGER, metadataid TEXT, name TEXT, ver TEXT, PRIMARY KEY (metadataid, mtdtfmid));
CREATE TABLE mtdt_dgttfots (dgttfotsid INTEGER, metadataid TEXT, linkage TEXT, funcode TEXT, PRIMARY KEY (metadataid, dgttfotsid));
-- The file-search information of each identification record: one row per record, keyed by its id.
CREATE TABLE mtdt_search (idinfoid TEXT PRIMARY KEY, metadataid TEXT, filepath TEXT, class_code TEXT, start_date TEXT,
  end_date TEXT, start_spot TEXT, end_spot TEXT, hole_type TEXT);
-- Its test flags (1 the hole has the test, 0 it has none, NULL not known).
CREATE TABLE mtdt_search_test (idinfoid TEXT PRIMARY KEY, metadataid TEXT, dsf INTEGER, permeability INTEGER,
  pressuremeter INTEGER, waterpressure INTEGER, q INTEGER, rmr INTEGER, tcr INTEGER, slickenside INTEGER,
  classification INTEGER, cbr INTEGER, consolidation INTEGER, unconfined INTEGER, triaxial_cu INTEGER,
  triaxial_uu INTEGER, jointshear INTEGER, pointload INTEGER, rocktriaxial INTEGER, rockuniaxial INTEGER);
-- The data-quality section: one quality row per metadata id, its conformance result (with its
-- reference dates, numbered by list position under the result, and the link to its party) or its
-- quantitative values, numbered by list position.
CREATE TABLE mtdt_dq (dqid INTEGER PRIMARY KEY, metadataid TEXT UNIQUE, scopecode TEXT, funcode TEXT);
CREATE TABLE mtdt_cfmresult (cfmresultid INTEGER PRIMARY KEY, dqid INTEGER UNIQUE, title TEXT, epnt TEXT, pass TEXT);
CREATE TABLE mtdt_cr_ctt_date (cr_ctt_dt_id INTEGER, cfmresultid INTEGER, dt TEXT, datetypecode TEXT,
  PRIMARY KEY (cfmresultid, cr_ctt_dt_id));
CREATE TABLE mtdt_cr_ctt_rpsbpt (cfmresultid INTEGER PRIMARY KEY, rpsbptid INTEGER);
CREATE TABLE mtdt_qttresult (qttresultid INTEGER, dqid INTEGER, record TEXT, PRIMARY KEY (dqid, qttresultid));
