// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/resultStore.h"

#include "storeFixture.h"

#include <QtTest>

namespace
{

QString statesIn(resultStore &store)
{
    QStringList states;
    for (const storedUpload &upload : uploadsIn(store))
        states.append(upload.state);
    return states.join(QLatin1Char(' '));
}

} // namespace

/// Each test runs on both products.
class tst_resultStore : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY2(fixture.begin(), qPrintable(fixture.error())); }

    void addresses_data();
    void addresses();
    void emptyDatabase_data() { storeFixture::addProducts(); }
    void emptyDatabase();
    void uploads_data() { storeFixture::addProducts(); }
    void uploads();
    void counting_data() { storeFixture::addProducts(); }
    void counting();
    void strangeTexts_data() { storeFixture::addProducts(); }
    void strangeTexts();
    void lists_data() { storeFixture::addProducts(); }
    void lists();
    void withdrawing_data() { storeFixture::addProducts(); }
    void withdrawing();
    void cannotBeOpened_data();
    void cannotBeOpened();

private:
    storeFixture fixture;
};

void tst_resultStore::addresses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("parts");
    const auto row = [](const char *text, const char *parts) {
        QTest::newRow(text) << QString::fromLatin1(text) << QString::fromLatin1(parts);
    };
    row("sqlite:results.db", "sqlite results.db  -1   ");
    row("sqlite:/a b/c?d", "sqlite /a b/c?d  -1   ");
    row("postgresql://db.example/bench", "postgresql bench db.example -1   LIMITS");
    row("postgresql://me:pa%40ss@db.example:5433/bench",
        "postgresql bench db.example 5433 me pa@ss LIMITS");
    row("postgres://me@/bench?host=/run/pg", "postgresql bench /run/pg -1 me  LIMITS");
    row("postgresql://db.example/bench?sslmode=require&sslrootcert=/a%20b'",
        "postgresql bench db.example -1   LIMITS;sslmode='require';sslrootcert='/a b\\''");
    row("postgresql://db.example/bench?connect_timeout=9",
        "postgresql bench db.example -1   LIMITS;connect_timeout='9'");
    row("postgresql://db.example/bench?lock_timeout=1&statement_timeout=0",
        "postgresql bench db.example -1   LIMITS lock 1 statement 0");
    row("postgresql://db.example/bench?lock_timeout=soon", "");
    row("postgresql://db.example/bench?statement_timeout=-1", "");
    row("sqlite:", "");
    row("results.db", "");
    row("postgresql://db.example", "");
    row("postgresql://db.example/", "");
    row("mysql://db.example/bench", "");
    row("", "");
}

void tst_resultStore::addresses()
{
    QFETCH(QString, text);
    const std::optional<databaseAddress> read = parseDatabaseAddress(text);
    QString parts;
    if (read) {
        parts = QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                    .arg(read->product == databaseAddress::sqlite ? QStringLiteral("sqlite")
                                                                  : QStringLiteral("postgresql"),
                         read->name, read->host, QString::number(read->port), read->user,
                         read->password, read->options);
        if (read->lockTimeout)
            parts += QStringLiteral(" lock %1").arg(*read->lockTimeout);
        if (read->statementTimeout)
            parts += QStringLiteral(" statement %1").arg(*read->statementTimeout);
    }
    parts.replace(QStringLiteral("connect_timeout='5';tcp_user_timeout='5000';keepalives_idle='3';"
                                 "keepalives_interval='1';keepalives_count='2'"),
                  QStringLiteral("LIMITS"));
    QTEST(parts, "parts");
}

void tst_resultStore::emptyDatabase()
{
    resultStore store(fixture.address());
    QCOMPARE(why(store.open()), QString());
    QCOMPARE(store.newestVersion().value_or(-1), 1010);
    for (const bool isBeta : {false, true}) {
        const auto list = store.newestList(isBeta);
        QVERIFY(list.has_value());
        QCOMPARE(list->version, 0);
    }
    QVERIFY(uploadsIn(store).isEmpty());
    resultStore second(fixture.address());
    QVERIFY(second.open());
}

void tst_resultStore::uploads()
{
    resultStore store(fixture.address());
    QVERIFY(store.open());
    QCOMPARE(why(store.add({numbered(1), numbered(2)})), QString());
    // The same content, later, and a new one with it.
    storedUpload again = numbered(1);
    again.received = 99;
    QVERIFY(store.add({again, numbered(3), numbered(3)}));
    const QVector<storedUpload> all = uploadsIn(store);
    QCOMPARE(all.size(), 3);
    QCOMPARE(all.at(0).received, qint64(1'001));
    QCOMPARE(all.at(0).content, numbered(1).content);
    QCOMPARE(all.at(0).hash, numbered(1).hash);
    QCOMPARE(all.at(0).state, QStringLiteral("received"));
    QVERIFY(!all.at(0).isEmpty);
    QCOMPARE(all.at(2).hash, numbered(3).hash);
    QVERIFY(all.at(0).id < all.at(1).id && all.at(1).id < all.at(2).id);
    QVERIFY(store.add({numbered(0)}));
    QVERIFY(uploadsIn(store).last().isEmpty);
}

void tst_resultStore::counting()
{
    resultStore store(fixture.address());
    QVERIFY(store.open());
    QCOMPARE(store.countUploads().value_or(uploadCounts{{QString(), 1}}), uploadCounts());
    storedUpload held = numbered(3);
    held.state = QStringLiteral("held");
    QVERIFY(store.add({numbered(1), numbered(2), held, numbered(4)}));
    QVERIFY(store.withdraw(4, QStringLiteral("x")).value_or(false));
    const uploadCounts expected = {{QStringLiteral("received"), 2},
                                   {QStringLiteral("held"), 1},
                                   {QStringLiteral("withdrawn"), 1}};
    QCOMPARE(store.countUploads().value_or(uploadCounts()), expected);
    if (!fixture.isSqlite())
        return; // it decides by the sizes, and these are small
    QString plan;
    QVERIFY(store.connection().read(
        QStringLiteral("EXPLAIN QUERY PLAN SELECT state, count(*) FROM uploads GROUP BY state"), {},
        [&plan](const QSqlQuery &row) { plan += row.value(3).toString(); }));
    QVERIFY2(plan.contains(QStringLiteral("COVERING INDEX uploads_state")), qPrintable(plan));
}

void tst_resultStore::strangeTexts()
{
    resultStore store(fixture.address());
    QVERIFY(store.open());
    const QString name =
        QString::fromUtf8("'; DROP TABLE uploads; -- \\ %s ? $1 \" \xF0\x9F\x90\xA7");
    const storedUpload strange = stored(machineWith(name, name, 1));
    QCOMPARE(why(store.add({strange})), QString());
    QVERIFY(store.withdraw(uploadsIn(store).first().id, name).value());
    QCOMPARE(uploadsIn(store).first().content, strange.content);
    QCOMPARE(uploadsIn(store).first().reason, name);
}

void tst_resultStore::lists()
{
    resultStore store(fixture.address());
    QVERIFY(store.open());
    QVERIFY(addLists(store, 1012));
    QVERIFY(addLists(store, 1011));
    resultStore second(fixture.address());
    QVERIFY(second.open());
    QCOMPARE(second.newestVersion().value_or(-1), 1012);
    QCOMPARE(qUncompress(second.newestList(false)->content), recognizable("normal"));
    QCOMPARE(qUncompress(second.newestList(true)->content), recognizable("beta"));
    QCOMPARE(second.newestList(true)->version, 1012);
    QCOMPARE(second.newestList(true)->made, qint64(3'012));
    QStringList lists;
    QVERIFY(second.forEachList([&lists](const storedList &list) {
        lists.append(QStringLiteral("%1 %2").arg(list.version).arg(list.isBeta));
    }));
    QCOMPARE(lists, QStringList({QStringLiteral("1011 0"), QStringLiteral("1011 1"),
                                 QStringLiteral("1012 0"), QStringLiteral("1012 1")}));
}

void tst_resultStore::withdrawing()
{
    resultStore store(fixture.address());
    QVERIFY(store.open());
    QVERIFY(store.add({numbered(1), numbered(2)}));
    QCOMPARE(store.withdraw(4711, QStringLiteral("why")).value(), false);
    const qint64 id = uploadsIn(store).at(1).id;
    QCOMPARE(store.withdraw(id, QStringLiteral("why")).value(), true);
    QCOMPARE(statesIn(store), QStringLiteral("received withdrawn"));
    QCOMPARE(uploadsIn(store).at(1).reason, QStringLiteral("why"));
    // The same upload again does not bring it back.
    QVERIFY(store.add({numbered(2)}));
    QCOMPARE(statesIn(store), QStringLiteral("received withdrawn"));
}

void tst_resultStore::cannotBeOpened_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("directory") << QStringLiteral("sqlite:/proc/none/x.db");
    QTest::newRow("no database") << QStringLiteral("sqlite:/dev/zero");
    QTest::newRow("no server") << QStringLiteral("postgresql:///x?host=/proc/none");
}

void tst_resultStore::cannotBeOpened()
{
    QFETCH(QString, text);
    resultStore store(*parseDatabaseAddress(text));
    const auto isOpen = store.open();
    QVERIFY(!isOpen);
    QVERIFY(!isOpen.error().isEmpty());
}

QTEST_GUILESS_MAIN(tst_resultStore)
#include "tst_resultStore.moc"
