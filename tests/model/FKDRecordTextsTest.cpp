/*
 * Checks the SQL that the record classes derive from their entity descriptions, then proves the
 * columns against a real database. A table of expected column lists and parameter numbers drives
 * two tests: one rebuilds the shared statements and compares them character by character, the
 * other saves a record with sample values and reads it back. The remaining tests cover what the
 * table does not hold: the currency finders, the shorter account query for syncing, and the order
 * of property keys. The round trip needs real tables, so it migrates a scratch database first.
 */
#include "FKDAccount.h"
#include "FKDCategory.h"
#include "FKDClass.h"
#include "FKDCurrency.h"
#include "FKDFinancialInstitute.h"
#include "FKDPayee.h"
#include "FKDPayeeLookupItem.h"
#include "FKDScheduledTransaction.h"
#include "FKDSetting.h"
#include "FKDSplit.h"
#include "FKDTransaction.h"
#include "FKDTransactionType.h"

#include <gtest/gtest.h>

namespace {
// A value keeps its parameter number across the insert, replace, find and remove texts. Columns
// after the identifier are numbered from 1, the identifier takes the number just before the
// deleted flag, and the rest follow. For currencies that gives ?1 to ?3 for the attributes, ?4 for
// the identifier, ?5 for deleted and ?6 for modified.
struct Expected {
    // A function rather than a description, so the description is fetched when a test runs and not
    // while the table is initialised.
    const FKDEntityDescription& (*entity)();
    const char* table;
    const char* columns;
    // The INSERT does not write the identifier and so skips this number: with 4, the currency list
    // goes from ?3 to ?5.
    int identifierParameter;
    const char* parameters; // of the INSERT, in column order
    // Equals identifierParameter except for accounts, where the sync query leaves out two columns
    // and 44 becomes 42.
    int syncIdentifierParameter;
};

// A new column in front of deleted shifts the identifier and all later numbers by one, so both
// number fields and the parameter list must change with it. A reference can also stand after
// modified and is then numbered above the identifier: categories have the identifier at 8 and
// parent_id at 11.
const Expected kClasses[] = {
    {&FKDCurrency::entityDescription, "currencies",
     "identifier,symbol,currency_id,conversion,deleted,modified", 4, "?1, ?2, ?3, ?5, ?6", 4},
    {&FKDSetting::entityDescription, "settings", "identifier,name,value,deleted,modified", 3,
     "?1, ?2, ?4, ?5", 3},
    {&FKDTransactionType::entityDescription, "transaction_types",
     "identifier,uid,name,debit_type,check_type,built_in,well_known_uid,palm_record_id,deleted,modified", 8,
     "?1, ?2, ?3, ?4, ?5, ?6, ?7, ?9, ?10", 8},
    {&FKDClass::entityDescription, "classes",
     "identifier,uid,name,well_known_uid,budget_amount,palm_record_id,deleted,modified", 6,
     "?1, ?2, ?3, ?4, ?5, ?7, ?8", 6},
    {&FKDPayee::entityDescription, "payees",
     "identifier,uid,name,budget_amount,palm_record_id,memorized_transaction_id,deleted,modified", 6,
     "?1, ?2, ?3, ?4, ?5, ?7, ?8", 6},
    {&FKDCategory::entityDescription, "categories",
     "identifier,uid,name,parent_uid,well_known_uid,icon_index,budget_amount,palm_record_id,deleted,modified,"
     "parent_id",
     8, "?1, ?2, ?3, ?4, ?5, ?6, ?7, ?9, ?10, ?11", 8},
    {&FKDSplit::entityDescription, "splits",
     "identifier,amount,memo,split_index,transfer_uid,split_class_id,category_id,deleted,modified,"
     "transaction_id",
     7, "?1, ?2, ?3, ?4, ?5, ?6, ?8, ?9, ?10", 7},
    {&FKDTransaction::entityDescription, "transactions",
     "identifier,uid,palm_record_id,amount,memo,payee_name,date,specific,pending_reconcile,status,base_"
     "amount,"
     "accepted,kind,split_transfer,split_transfer_index,transfer_uid,fit_id,payee_lookup_item_uid,match_uid,"
     "transaction_class_id,category_id,original_currency_id,type_id,deleted,modified,account_id",
     23,
     "?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22, "
     "?24, "
     "?25, ?26",
     23},
    {&FKDScheduledTransaction::entityDescription, "scheduled_transactions",
     "identifier,uid,palm_record_id,date,next_date,frequency,repeat_count,entry_type,alarm_days_before,"
     "transaction_id,deleted,modified",
     10, "?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?11, ?12", 10},
    {&FKDFinancialInstitute::entityDescription, "financial_institutes",
     "identifier,i_uid,name,last_update,last_profile_update,info_version,url,org,fid,app_id,app_ver,profile,"
     "deleted,modified",
     12, "?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?13, ?14", 12},
    {&FKDPayeeLookupItem::entityDescription, "payee_lookup_items",
     "identifier,uid,name,user_name,palm_record_id,deleted,modified", 5, "?1, ?2, ?3, ?4, ?6, ?7", 5},
    {&FKDAccount::entityDescription, "accounts",
     "identifier,uid,name,name_modified,type_index,type_index_modified,bank,bank_modified,number,number_"
     "modified,"
     "specific,specific_modified,beginning_balance,beginning_balance_modified,icon_index,icon_index_modified,"
     "include_in_master_balance,include_in_master_balance_modified,online,online_modified,last_ending_"
     "balance,"
     "last_ending_balance_modified,last_statement_closing_date,last_statement_closing_date_modified,"
     "current_beginning_balance,current_beginning_balance_modified,current_ending_balance,"
     "current_ending_balance_modified,current_online_ending_balance,current_online_ending_balance_modified,"
     "current_statement_date,current_statement_date_modified,online_login,online_login_modified,fi_uid,"
     "fi_uid_modified,bank_id,bank_id_modified,dt_end,dt_end_modified,currency_id,currency_modified,category_"
     "id,"
     "category_modified,deleted,modified",
     44,
     "?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22, "
     "?23, "
     "?24, ?25, ?26, ?27, ?28, ?29, ?30, ?31, ?32, ?33, ?34, ?35, ?36, ?37, ?38, ?39, ?40, ?41, ?42, ?43, "
     "?45, ?46",
     42},
};

// Turns "identifier,name,value" into "name, value". Everything up to the first comma is dropped,
// so the identifier must come first in the list. A list without a comma would come back whole,
// because npos + 1 wraps to 0.
std::string insertColumns(std::string columns) {
    std::string result;
    for (char c : columns.substr(columns.find(',') + 1))
        result += c == ',' ? std::string(", ") : std::string(1, c);
    return result;
}
} // namespace

TEST(FKDRecordTexts, EveryClassDerivesTheSharedTexts) {
    for (const auto& expected : kClasses) {
        const auto& entity = expected.entity();
        // Names the class in a failure message, since the loop carries on after a failed EXPECT.
        SCOPED_TRACE(entity.entity);
        std::string select = std::string("SELECT ") + expected.columns + " FROM " + expected.table;
        std::string id = "?" + std::to_string(expected.identifierParameter);
        EXPECT_EQ(entity.selectText, select);
        EXPECT_EQ(entity.findText, select + " WHERE identifier = " + id + " ORDER BY identifier LIMIT 1");
        EXPECT_EQ(entity.allText, select + " WHERE deleted = 0 ORDER BY identifier");
        // Two spaces stand before ORDER BY where allText has its WHERE clause. The comparison is
        // exact, so both count.
        EXPECT_EQ(entity.allWithDeletedText, select + "  ORDER BY identifier");
        EXPECT_EQ(entity.countText, std::string("SELECT count(*) FROM ") + expected.table);
        std::string columns = insertColumns(expected.columns);
        EXPECT_EQ(entity.insertText, std::string("INSERT INTO ") + expected.table + " (" + columns +
                                         ") VALUES (" + expected.parameters + ")");
        // Unlike the INSERT, this names the identifier and binds it first, out of numeric order,
        // so an existing row with that identifier is overwritten.
        EXPECT_EQ(entity.replaceText, std::string("REPLACE INTO ") + expected.table + " (identifier, " +
                                          columns + ") VALUES (" + id + ", " + expected.parameters + ")");
        EXPECT_EQ(entity.removeText,
                  std::string("DELETE FROM ") + expected.table + " WHERE identifier = " + id);
        EXPECT_EQ(entity.purgeDeletedText, std::string("DELETE FROM ") + expected.table + " WHERE deleted=1");
        EXPECT_EQ(entity.clearModifiedText,
                  std::string("UPDATE ") + expected.table + " SET modified = 0 WHERE modified = 1");
        EXPECT_EQ(entity.syncIdentifierParameter, expected.syncIdentifierParameter);
    }
}

// A finder's parameter takes the number of its column, so currency_id is looked up with ?2
// although that statement has no ?1. The symbol is compared without regard to case, the
// currency_id is not, and both finders pass over deleted rows.
TEST(FKDRecordTexts, CurrencyTextsStandAsTheHandheldSharesThem) {
    const auto& entity = FKDCurrency::entityDescription();
    EXPECT_EQ(entity.deletedFlagText, "UPDATE currencies SET deleted = ?5 WHERE identifier = ?4");
    EXPECT_EQ(
        entity.columns[FKDCurrency::kSymbol].findBy,
        "SELECT identifier,symbol,currency_id,conversion,deleted,modified FROM currencies WHERE symbol = "
        "?1 COLLATE NOCASE AND deleted = 0 ORDER BY identifier");
    EXPECT_EQ(entity.columns[FKDCurrency::kCurrencyId].findFirstBy,
              "SELECT identifier,symbol,currency_id,conversion,deleted,modified FROM currencies WHERE "
              "currency_id = "
              "?2 AND deleted = 0 ORDER BY identifier LIMIT 1");
}

// The search is for a substring, so it rules out the balance column and its _modified flag
// together. With two columns fewer in front of it, the identifier moves from ?44 to ?42.
TEST(FKDRecordTexts, HandheldAccountsAreReadWithoutTheOnlineBalanceColumns) {
    const std::string& text = FKDAccount::entityDescription().syncFindText;
    EXPECT_EQ(text.find("current_online_ending_balance"), std::string::npos);
    EXPECT_TRUE(
        text.ends_with(",deleted,modified FROM accounts WHERE identifier = ?42 ORDER BY identifier LIMIT 1"));
}

// Keys are property names, not column names: transaction_class_id appears as transactionClass.
// References close the list here, although four of these five stand before deleted in the SELECT.
TEST(FKDRecordTexts, KeysListAttributesThenFlagsThenReferences) {
    const auto& keys = FKDTransaction::keys();
    EXPECT_EQ(keys.front(), "identifier");
    EXPECT_EQ(keys[1], "uid");
    std::vector<std::string> tail(keys.end() - 7, keys.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"deleted", "modified", "transactionClass", "category",
                                              "originalCurrency", "type", "account"}));
    // The link from a column to its _modified partner has to exist for a reference such as
    // currency as well as for a plain attribute such as name.
    EXPECT_EQ(FKDAccount::entityDescription().columns[FKDAccount::kName].changeFlag,
              FKDAccount::kNameModified);
    EXPECT_EQ(FKDAccount::entityDescription().columns[FKDAccount::kCurrency].changeFlag,
              FKDAccount::kCurrencyModified);
}

#include "FKDMigrationHandler.h"
#include "ScratchDatabase.h"

namespace {
// A value of the column's type that differs from the column's default.
Value sampleValue(const FKDEntityDescription::ColumnInfo& info, int seed) {
    // The seed is the column's index, so two integer columns at 2 and 3 get 42 and 43, and a
    // mix-up between them shows when the record is read back.
    switch (info.column.type) {
    case FKDColumnType::Integer:
        return 40 + seed;
    case FKDColumnType::Flag:
        return true;
    case FKDColumnType::Real:
        return 12.25 + seed;
    case FKDColumnType::Date:
        return Date(86400.0 * (100 + seed));
    case FKDColumnType::Text:
        return "text " + std::to_string(seed);
    case FKDColumnType::Blob:
        return Value::Data{1, 2, 3, 4, 5, 6, 7, static_cast<uint8_t>(seed)};
    // The caller leaves out identifiers and references, so neither depends on this empty value.
    default:
        return {};
    }
}
} // namespace

// The reread record is compared with the saved one, not with the sample values, so columns that
// got no sample, such as deleted, are checked too.
TEST(FKDRecordTexts, EveryClassRoundTripsEveryColumnThroughSaveAndFind) {
    ScratchDatabase scratch;
    ASSERT_TRUE(FKDMigrationHandler::migrate());
    for (const auto& expected : kClasses) {
        const auto& entity = expected.entity();
        SCOPED_TRACE(entity.entity);
        Value::Dictionary values;
        for (size_t i = 0; i < entity.columns.size(); ++i) {
            const auto& info = entity.columns[i];
            if (info.column.type == FKDColumnType::Reference) {
                // The referenced record is saved first so that the identifier stored in the column
                // belongs to a real row.
                auto referenced = FKDRecord::create(info.column.referenced(), {});
                referenced->save();
                values[info.property + "Id"] = referenced->identifier();
            } else if (info.column.type != FKDColumnType::Identifier && info.property != "deleted") {
                values[info.property] = sampleValue(info, static_cast<int>(i));
            }
        }
        auto record = FKDRecord::create(entity, values);
        record->save();
        auto& existing = scratch.database()->existingObjectsForEntity(entity.entity);
        // With the registry still filled, find() could return the object just saved and the
        // comparison would prove nothing. Clearing it forces a read from the database, which the
        // check for two different pointers confirms.
        existing.clear();
        auto reread = FKDRecord::find(entity, record->identifier());
        ASSERT_NE(reread, nullptr);
        ASSERT_NE(reread, record);
        for (size_t i = 0; i < entity.columns.size(); ++i)
            EXPECT_EQ(reread->valueAt(static_cast<int>(i)), record->valueAt(static_cast<int>(i)))
                << entity.columns[i].column.name;
    }
}
