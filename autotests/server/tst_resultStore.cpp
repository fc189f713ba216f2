// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/resultStore.h"

#include "server/importExport.h"
#include "server/storeThreads.h"

#include "server/postgresServer.h"
#include "support/uploads.h"

#include <QBuffer>
#include <QtTest>

/// Each test runs on both products.
class tst_resultStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { postgres.reset(); }
    void init();

    void addresses_data();
    void addresses();
    void emptyDatabase_data() { products(); }
    void emptyDatabase();
    void uploads_data() { products(); }
    void uploads();
    void strangeTexts_data() { products(); }
    void strangeTexts();
    void publishing_data() { products(); }
    void publishing();
    void withdrawing_data() { products(); }
    void withdrawing();
    void exportAndImport_data() { products(); }
    void exportAndImport();
    void importOfAList_data() { products(); }
    void importOfAList();
    void brokenImports_data() { products(); }
    void brokenImports();
    void otherSchema_data() { products(); }
    void otherSchema();
    void threads_data() { products(); }
    void threads();
    void databaseComesBack();
    void cannotBeOpened_data();
    void cannotBeOpened();

private:
    static void products();
    databaseAddress address() const { return *parseDatabaseAddress(place); }

    std::unique_ptr<postgresServer> postgres;
    QTemporaryDir directory;
    int files = 0;
    QString place;
};

namespace
{

QVector<storedUpload> uploadsIn(resultStore &store)
{
    QVector<storedUpload> all;
    const auto isRead = store.forEachUpload([&all](const storedUpload &one) { all.append(one); });
    if (!isRead)
        qWarning("%s", qPrintable(isRead.error()));
    return all;
}

QString statesIn(resultStore &store)
{
    QStringList states;
    for (const storedUpload &upload : uploadsIn(store))
        states.append(upload.state);
    return states.join(QLatin1Char(' '));
}

storedUpload numbered(int i)
{
    return stored(machineWith(QStringLiteral("m"), QStringLiteral("c"), static_cast<float>(i)),
                  1'000 + i);
}

outcome<int> publish(resultStore &store)
{
    return store.publish([](const storedUpload &) {},
                         [] {
                             return resultStore::lists{"normal", QByteArray("be\0ta", 5)};
                         });
}

QByteArray exported(resultStore &store)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    return exportTo(store, buffer) ? buffer.data() : QByteArray();
}

outcome<importReport> import(resultStore &store, QByteArray xml)
{
    QBuffer buffer(&xml);
    buffer.open(QIODevice::ReadOnly);
    return importFrom(buffer, store, 5'000);
}

/// Why something failed, for the message of a test.
template <typename Value> QString why(const outcome<Value> &result)
{
    return result ? QString() : result.error();
}

} // namespace

void tst_resultStore::initTestCase()
{
    postgres = std::make_unique<postgresServer>();
    QVERIFY2(postgres->lastOutput.isEmpty(), qPrintable(postgres->lastOutput));
}

void tst_resultStore::products()
{
    QTest::addColumn<bool>("isSqlite");
    QTest::newRow("SQLite") << true;
    QTest::newRow("PostgreSQL") << false;
}

void tst_resultStore::init()
{
    place.clear();
    if (QTest::currentDataTag() == nullptr)
        return;
    place = QByteArray(QTest::currentDataTag()) == "SQLite"
                ? QStringLiteral("sqlite:")
                      + directory.filePath(QStringLiteral("new/%1.db").arg(++files))
                : postgres->newDatabase();
}

void tst_resultStore::addresses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("parts");
    const auto row = [](const char *text, const char *parts) {
        QTest::newRow(text) << QString::fromLatin1(text) << QString::fromLatin1(parts);
    };
    row("sqlite:results.db", "sqlite results.db  -1   ");
    row("sqlite:/a b/c?d", "sqlite /a b/c?d  -1   ");
    row("postgresql://db.example/bench", "postgresql bench db.example -1   connect_timeout=5");
    row("postgresql://me:pa%40ss@db.example:5433/bench",
        "postgresql bench db.example 5433 me pa@ss connect_timeout=5");
    row("postgres://me@/bench?host=/run/pg", "postgresql bench /run/pg -1 me  connect_timeout=5");
    row("postgresql://db.example/bench?sslmode=require&sslrootcert=/a%20b",
        "postgresql bench db.example -1   connect_timeout=5;sslmode=require;sslrootcert=/a b");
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
    const QString parts =
        !read ? QString()
              : QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                    .arg(read->product == databaseAddress::sqlite ? QStringLiteral("sqlite")
                                                                  : QStringLiteral("postgresql"),
                         read->name, read->host, QString::number(read->port), read->user,
                         read->password, read->options);
    QTEST(parts, "parts");
}

void tst_resultStore::emptyDatabase()
{
    resultStore store(address());
    QCOMPARE(why(store.open()), QString());
    QCOMPARE(store.newestVersion().value_or(-1), 1010);
    for (const bool isBeta : {false, true}) {
        const auto list = store.newestList(isBeta);
        QVERIFY(list.has_value());
        QCOMPARE(list->version, 0);
    }
    QVERIFY(uploadsIn(store).isEmpty());
    resultStore second(address());
    QVERIFY(second.open());
}

void tst_resultStore::uploads()
{
    resultStore store(address());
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

void tst_resultStore::strangeTexts()
{
    resultStore store(address());
    QVERIFY(store.open());
    const QString name =
        QString::fromUtf8("'; DROP TABLE uploads; -- \\ %s ? $1 \" \xF0\x9F\x90\xA7");
    const storedUpload strange = stored(machineWith(name, name, 1));
    QCOMPARE(why(store.add({strange})), QString());
    QVERIFY(store.withdraw(uploadsIn(store).first().id, name).value());
    QCOMPARE(uploadsIn(store).first().content, strange.content);
    QCOMPARE(uploadsIn(store).first().reason, name);
}

void tst_resultStore::publishing()
{
    resultStore store(address());
    QVERIFY(store.open());
    QVERIFY(store.add({numbered(0), numbered(1)}));
    int taken = 0;
    const auto version = store.publish([&taken](const storedUpload &) { ++taken; },
                                       [] {
                                           return resultStore::lists{"1st", "1st beta"};
                                       });
    QCOMPARE(version.value_or(-1), 1011);
    QCOMPARE(taken, 2);
    // One of nothing but zeros is not in any list.
    QCOMPARE(statesIn(store), QStringLiteral("received published"));
    QCOMPARE(publish(store).value_or(-1), 1012);

    resultStore second(address());
    QVERIFY(second.open());
    QCOMPARE(second.newestVersion().value_or(-1), 1012);
    QCOMPARE(second.newestList(false)->content, QByteArray("normal"));
    QCOMPARE(second.newestList(true)->content, QByteArray("be\0ta", 5));
    QCOMPARE(second.newestList(true)->version, 1012);
    QVERIFY(second.newestList(true)->made > 0);
    QStringList lists;
    QVERIFY(second.forEachList([&lists](const storedList &list) {
        lists.append(QString::number(list.version) + QString::fromLatin1(list.content.left(5)));
    }));
    QCOMPARE(lists.join(QLatin1Char(' ')).left(20), QStringLiteral("10111st 10111st b 10"));
}

void tst_resultStore::withdrawing()
{
    resultStore store(address());
    QVERIFY(store.open());
    QVERIFY(store.add({numbered(1), numbered(2)}));
    QCOMPARE(store.withdraw(4711, QStringLiteral("why")).value(), false);
    const qint64 id = uploadsIn(store).at(1).id;
    QCOMPARE(store.withdraw(id, QStringLiteral("why")).value(), true);
    QCOMPARE(statesIn(store), QStringLiteral("received withdrawn"));
    QCOMPARE(uploadsIn(store).at(1).reason, QStringLiteral("why"));
    // Neither publishing nor the same upload again brings it back.
    QVERIFY(publish(store).has_value());
    QVERIFY(store.add({numbered(2)}));
    QCOMPARE(statesIn(store), QStringLiteral("published withdrawn"));
}

void tst_resultStore::exportAndImport()
{
    resultStore store(address());
    QVERIFY(store.open());
    QVERIFY(
        store.add({numbered(0), numbered(1), numbered(2),
                   stored(machineWith(QStringLiteral("<%1> & \"x\""), QStringLiteral("c"), 3))}));
    QVERIFY(publish(store).has_value());
    QVERIFY(store.withdraw(uploadsIn(store).at(2).id, QStringLiteral("a <reason>")).value());
    const QByteArray xml = exported(store);
    QVERIFY(xml.contains("a &lt;reason&gt;"));

    QTemporaryDir other;
    resultStore empty(*parseDatabaseAddress(QStringLiteral("sqlite:")
                                            + other.filePath(QStringLiteral("copy.db"))));
    QVERIFY(empty.open());
    const auto report = import(empty, xml);
    QCOMPARE(why(report), QString());
    QCOMPARE(report->uploads, 4);
    QCOMPARE(report->lists, 2);
    QCOMPARE(exported(empty), xml);
    QCOMPARE(empty.newestVersion().value_or(-1), 1011);
    QVERIFY(uploadsIn(empty).first().isEmpty);
    // Again, and into the one it came from: nothing twice.
    QVERIFY(import(empty, xml));
    QVERIFY(import(store, xml));
    QCOMPARE(exported(empty), xml);
    QCOMPARE(exported(store), xml);
}

void tst_resultStore::importOfAList()
{
    resultStore store(address());
    QVERIFY(store.open());
    const QByteArray list = "<Fennick>\r\n"
                            "<bench machineName=\"A (est.)\" os=\"linux\" cpu=\"a\" clock=\"1\" "
                            "threadCount=\"1\"><test name=\"mandel\" result=\"1\"/></bench>\r\n"
                            "<bench machineName=\"B\" os=\"linux\" cpu=\"b\" clock=\"1\" "
                            "threadCount=\"8.0\"><test name=\"mandel\" result=\"2\"/></bench>\r\n"
                            "</Fennick>";
    const auto report = import(store, list);
    QCOMPARE(why(report), QString());
    QCOMPARE(report->uploads, 1);
    QCOMPARE(report->estimates, 1);
    const QVector<storedUpload> all = uploadsIn(store);
    QCOMPARE(all.size(), 1);
    QVERIFY(all.first().content.contains("cpu=\"b\""));
    QVERIFY(all.first().content.contains("threadCount=\"8\""));
    QCOMPARE(all.first().received, qint64(5'000));
    QCOMPARE(all.first().state, QStringLiteral("received"));
}

void tst_resultStore::brokenImports()
{
    resultStore store(address());
    QVERIFY(store.open());
    QVERIFY(store.add({numbered(1)}));
    const QByteArray good = exported(store);
    const QByteArray two =
        QByteArray(good).replace("</FennickExport>", "<bench machineName=\"x\" os=\"linux\" "
                                                     "cpu=\"c\" clock=\"1\" threadCount=\"1\">"
                                                     "<test name=\"mandel\" result=\"9\"/></bench>"
                                                     "</FennickExport>");
    QTemporaryDir other;
    for (const QByteArray &broken :
         {good.left(good.size() - 5), QByteArray("no XML"), QByteArray(),
          QByteArray(two).replace("result=\"9\"", "result=\"-9\""),
          QByteArray(two).replace("mandel\" result=\"9\"", "other\" result=\"9\""),
          QByteArray(good).replace("received\" reason", "lost\" reason"),
          QByteArray("<!DOCTYPE x>") + two, QByteArray(two).replace("\"9\"", "\"9,5\""),
          QByteArray(two).replace("threadCount=\"1\"", "threads=\"1\""),
          QByteArray(two).replace("</bench></FennickExport>", "<x/></bench></FennickExport>")}) {
        resultStore empty(*parseDatabaseAddress(QStringLiteral("sqlite:")
                                                + other.filePath(QStringLiteral("empty.db"))));
        QVERIFY(empty.open());
        QVERIFY2(!import(empty, broken), broken);
        QVERIFY(uploadsIn(empty).isEmpty());
    }
    QVERIFY(import(store, two));
    QCOMPARE(uploadsIn(store).size(), 2);
}

void tst_resultStore::otherSchema()
{
    {
        resultStore store(address());
        QVERIFY(store.open());
        database db(address());
        QVERIFY(db.open());
        QVERIFY(db.execute(QStringLiteral("UPDATE schema_version SET version = 7")).has_value());
    }
    resultStore store(address());
    QCOMPARE(why(store.open()), QStringLiteral("the database has schema 7, this program needs 1"));
}

void tst_resultStore::threads()
{
    {
        storeThreads store(address(), 2);
        std::atomic<int> stored = 0;
        std::vector<std::thread> writers;
        for (int client = 0; client < 8; ++client) {
            writers.emplace_back([&store, &stored, client] {
                for (int i = 0; i < 25; ++i) {
                    stored += store.add(numbered(client * 25 + i + 1)) ? 1 : 0;
                    if (store.newestVersion() != 1010)
                        stored = -1000;
                }
            });
        }
        for (std::thread &writer : writers)
            writer.join();
        QCOMPARE(stored, 200);
    }
    resultStore store(address());
    QVERIFY(store.open());
    QCOMPARE(uploadsIn(store).size(), 200);
}

void tst_resultStore::databaseComesBack()
{
    place = postgres->newDatabase();
    storeThreads store(address(), 1);
    QVERIFY(store.add(numbered(1)));
    QCOMPARE(store.newestVersion().value_or(-1), 1010);
    QVERIFY(postgres->stop());
    QVERIFY(!store.newestVersion().has_value());
    QVERIFY(!store.add(numbered(2)));
    QVERIFY(postgres->start());
    QCOMPARE(store.newestVersion().value_or(-1), 1010);
    QVERIFY(store.add(numbered(3)));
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
