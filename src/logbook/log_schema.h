#pragma once
// The SQL texts of the table `log`, made once from its column table: the CREATE text and the
// column lists, the search clause and the export queries. Only column names from that table and
// fixed words go into them; the operator's text is only ever bound.
#include <string>

namespace rigpanel::logbook {

// The CREATE statement, its column definitions laid out as other tools read them back from
// sqlite_master, byte for byte.
const std::string& log_create_sql();
// What SQLite keeps in sqlite_master for a table that log_create_sql made.
const std::string& log_stored_sql();

// "SELECT" of every column, id first, in the order of QsoRecord, and "FROM log".
const std::string& log_row_select();

// The insertion of the twelve text columns, bound as ?1 .. ?12 in table order.
const std::string& log_insert_sql();

// " WHERE" and a LIKE ?1 for each searched column.
const std::string& log_search_clause();

// Every row in id order, with the columns each export reads, in table order.
const std::string& adif_export_sql();
const std::string& csv_export_sql();

}  // namespace rigpanel::logbook
