#!/usr/bin/env python3
"""The baseline of bench/file_import_export's whole-process QIF import: the rows that
`fkdriver import-qif DB FILE Imported` writes for generatedQif(COUNT), inserted by Python's sqlite3
into a database that `fkdriver new` made, in one transaction, each table's rows with executemany.

The rows are the import's: the account "Imported" with its transfer category, the classes and the
categories the records name, every transaction with its splits (amount-0 splits left out), the
partner in "Savings" of each transfer, and each payee with a memorised copy of its last transaction.

  insert_import_rows.py rows NEWDB COUNT ROWS   makes the rows for NEWDB's ids and saves them in ROWS
  insert_import_rows.py insert DB ROWS          inserts them: the process that the bench times

The rows are made ahead, so that the timed process holds the insert alone, as they come from a file
the way the driver's come from the QIF file.
"""
import marshal
import sqlite3
import sys
import time

REFERENCE_DATE = 978307200  # 2001-01-01 00:00:00 UTC, as seconds since 1970
SECONDS_1904_TO_1970 = 2082844800
MACHINE = 0x5A5A


class Rows:
    """The import's rows of each table, with their identifiers given after those in the database."""

    def __init__(self, cursor):
        self.cursor = cursor
        self.tables = {}
        self.next_identifier = {}
        self.uid_seconds = int(time.time()) + SECONDS_1904_TO_1970
        self.uid_sequence = 0

    def one(self, text):
        return self.cursor.execute(text).fetchone()[0]

    def uid(self):
        """8 bytes: machine, sequence number and seconds since 1904, each high byte first."""
        self.uid_sequence += 1
        if self.uid_sequence == 0x10000:
            self.uid_sequence, self.uid_seconds = 0, self.uid_seconds + 1
        return b"".join((MACHINE.to_bytes(2, "big"), self.uid_sequence.to_bytes(2, "big"),
                         (self.uid_seconds & 0xFFFFFFFF).to_bytes(4, "big")))

    def add(self, table, values):
        """Appends a row of the table's columns in order, the identifier first; answers the identifier."""
        if table not in self.tables:
            names = [row[1] for row in self.cursor.execute(f"PRAGMA table_info({table})")]
            self.tables[table] = (names, [])
            self.next_identifier[table] = self.one(f"SELECT ifnull(max(identifier), 0) + 1 FROM {table}")
        identifier = self.next_identifier[table]
        self.next_identifier[table] += 1
        self.tables[table][1].append((identifier,) + values)
        return identifier


def make_rows(new_database, count):
    rows = Rows(sqlite3.connect(new_database).cursor())
    savings = rows.one("SELECT identifier FROM accounts WHERE name = 'Savings'")
    savings_category = rows.one("SELECT category_id FROM accounts WHERE name = 'Savings'")
    currency = rows.one("SELECT currency_id FROM accounts WHERE name = 'Savings'")
    food = rows.one("SELECT identifier FROM categories WHERE name = 'Food'")
    withdrawal = rows.one("SELECT identifier FROM transaction_types WHERE name = 'Withdrawal'")
    deposit = rows.one("SELECT identifier FROM transaction_types WHERE name = 'Deposit'")

    def category(name, parent):
        return rows.add("categories", (rows.uid(), name, 0, 0, 0, 0.0, 0, 0, 1, parent))

    imported_category = category("[Imported]", 0)
    # identifier, uid, name and its flag, type, bank, number, specific, balances, icon, master balance,
    # online, statement values, login, institution, bank id, end date, currency, category, sync flags
    account = rows.add("accounts", (rows.uid(), "Imported", 1, 0, 0, None, 0, None, 0, None, 0, 0.0, 0, 0, 0,
                                    1, 1, 0, 0, 0.0, 0, None, 0, 0.0, 0, 0.0, 0, None, 0, None, 0, 0, 0, None,
                                    0, None, 0, currency, 0, imported_category, 1, 0, 1, 0.0, 0))
    categories, classes, dates = {}, {}, {}

    def named_category(name, parent):
        if (name, parent) not in categories:
            categories[(name, parent)] = category(name, parent)
        return categories[(name, parent)]

    def named_class(name):
        if name not in classes:
            classes[name] = rows.add("classes", (rows.uid(), name, 0, 0.0, 0, 0, 1))
        return classes[name]

    def transaction(uid, amount, memo, payee, date, transfer, class_id, category_id, currency_id, type_id,
                    kind, account_id):
        return rows.add("transactions", (uid, 0, amount, memo, payee, date, None, 0, 0, 0.0, 0, kind, 0, 0,
                                         transfer, None, None, None, class_id, category_id, currency_id,
                                         type_id, 0, 1, account_id))

    last_of_payee = {}
    for i in range(count):
        day = (1990 + i % 40, i % 12 + 1, i % 28 + 1)
        if day not in dates:
            dates[day] = time.mktime(day + (0, 0, 0, 0, 0, -1)) - REFERENCE_DATE
        amount = ((i % 500 + 1) * 100 + i % 100) / 100
        payee = f"Payee {i % 300}"
        own, transfer, class_id, category_id, splits = rows.uid(), None, 0, 0, []
        if i % 10 == 0:
            half = i % 500 // 2
            for index, (name, parent, memo, part) in enumerate(
                    ((f"Part {i % 20}", food, "half", half), ("Home", 0, "", ((i % 500 + 1 - half) * 100 + i % 100) / 100))):
                if part != 0:
                    splits.append((float(part), memo, index, None, 0, named_category(name, parent), 0, 1))
        elif i % 7 == 0:
            transfer, category_id = rows.uid(), savings_category
            transaction(transfer, amount, None, payee, dates[day], own, 0, imported_category, currency, deposit,
                        0, savings)
        else:
            category_id = named_category(f"Sub {i % 5}", named_category(f"Category {i % 40}", 0))
            class_id = named_class(f"Class {i % 6}")
        identifier = transaction(own, amount, "", payee, dates[day], transfer, class_id, category_id, currency,
                                 withdrawal, 0, account)
        for split in splits:
            rows.add("splits", split + (identifier,))
        last_of_payee[payee] = (amount, class_id, category_id, splits)

    # Each payee memorises its last transaction: a template of kind 2 with copies of its splits.
    for payee, (amount, class_id, category_id, splits) in sorted(last_of_payee.items()):
        template = transaction(rows.uid(), amount, "", None, None, None, class_id, category_id, 0, withdrawal, 2,
                               0)
        for split in splits:
            rows.add("splits", split + (template,))
        rows.add("payees", (rows.uid(), payee, 0.0, 0, template, 0, 1))
    return rows.tables


def insert(database, tables):
    connection = sqlite3.connect(database, isolation_level=None)
    connection.execute("BEGIN")
    for table, (names, values) in tables.items():
        parameters = ", ".join("?" * len(names))
        connection.executemany(f"INSERT INTO {table} ({', '.join(names)}) VALUES ({parameters})", values)
    connection.execute("COMMIT")
    connection.close()


def main():
    if len(sys.argv) == 5 and sys.argv[1] == "rows":
        with open(sys.argv[4], "wb") as out:
            marshal.dump(make_rows(sys.argv[2], int(sys.argv[3])), out)
    elif len(sys.argv) == 4 and sys.argv[1] == "insert":
        with open(sys.argv[3], "rb") as rows:
            insert(sys.argv[2], marshal.loads(rows.read()))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
