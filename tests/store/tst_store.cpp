#include <QtTest>
class TestStore : public QObject { Q_OBJECT };
QTEST_MAIN(TestStore)
#include "tst_store.moc"
