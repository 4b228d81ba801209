/*
 * Checks the password digest functions: a digest verifies exactly the password it was made from
 * and no near miss, two digests of one password differ and carry the argon2id prefix without the
 * plain text, every UTF-16 code unit counts, and a malformed digest verifies nothing.
 */
#include "shell/password_digest.h"

#include <gtest/gtest.h>

namespace {

TEST(PasswordDigest, VerifiesExactlyThePasswordItWasMadeFrom)
{
    const struct {
        const char* password;
        const char* other; // differs in one way that must count
    } cases[] = {
        {"secret", "Secret"},
        {"secret", "secret "},
        {"", " "},
        {"", "a"},
        {"密码123", "密码12"},
        {"a", ""},
    };
    // The empty password gets a real digest too, and even a single space must fail against it.
    for (const auto& c : cases) {
        const QString password = QString::fromUtf8(c.password);
        const QString digest = digest_password(password);
        EXPECT_TRUE(verify_password(password, digest)) << c.password;
        EXPECT_FALSE(verify_password(QString::fromUtf8(c.other), digest)) << c.password;
    }
}

TEST(PasswordDigest, IsSaltedAndNeverHoldsThePassword)
{
    const QString a = digest_password(QStringLiteral("secret"));
    const QString b = digest_password(QStringLiteral("secret"));
    // Two digests of one password differ, yet b still verifies, so verify_password takes its salt
    // from the digest it is given.
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.startsWith(QStringLiteral("$argon2id$"))) << a.toStdString();
    EXPECT_FALSE(a.contains(QStringLiteral("secret")));
    EXPECT_TRUE(verify_password(QStringLiteral("secret"), b));
}

TEST(PasswordDigest, CountsEveryCodeUnitZeroIncluded)
{
    // 0xD800 is an unpaired surrogate; if both it and 0xD801 were turned into one replacement
    // character, the second check would pass.
    const QString lone_surrogate(QChar(0xD800));
    const QString digest = digest_password(lone_surrogate);
    EXPECT_TRUE(verify_password(lone_surrogate, digest));
    EXPECT_FALSE(verify_password(QString(QChar(0xD801)), digest));

    QString with_zero = QStringLiteral("ab");
    with_zero.append(QChar(0)).append(QStringLiteral("cd"));
    const QString zero_digest = digest_password(with_zero);
    EXPECT_TRUE(verify_password(with_zero, zero_digest));
    // If hashing stopped at the zero unit, "ab" would verify.
    EXPECT_FALSE(verify_password(QStringLiteral("ab"), zero_digest)) << "checked whole";
    EXPECT_FALSE(verify_password(QStringLiteral("abcd"), zero_digest));
}

TEST(PasswordDigest, MalformedDigestsVerifyNothing)
{
    // The good digest is of the empty password, which is also the password tried against every
    // malformed entry below.
    const QString good = digest_password(QString());
    for (const QString& digest :
         {QString(), QStringLiteral("ABCDEFGHIJKLMNOPQRST"), QString(), QStringLiteral("$argon2id$"),
          good.left(good.size() - 4), QStringLiteral("$argon2i$v=19$m=4096,t=3,p=1$c2FsdHNhbHQ$aGFzaA"),
          good + QStringLiteral("中")}) {
        EXPECT_FALSE(verify_password(QString(), digest)) << digest.toStdString();
    }
}

} // namespace
