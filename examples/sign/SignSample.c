// Signs a folder into a package, with a key that is made for the purpose and then thrown away. A publisher would keep
// one key, and have its certificate issued by an authority.
//
// Usage: sign-sample FOLDER PACKAGE

#include <QVKSignLib.h>
#include <inttypes.h>
#include <stdio.h>
#include <sys/random.h>

int main(int argc, char** argv)
{
    char keyPath[FILENAME_MAX];
    if (argc != 3 || snprintf(keyPath, sizeof keyPath, "%s.p12", argv[2]) >= (int)sizeof keyPath) {
        fputs("Usage: sign-sample FOLDER PACKAGE\n", stderr);
        return 2;
    }

    uint64_t secret[2];
    char password[33];
    if (getrandom(secret, sizeof secret, 0) != sizeof secret) {
        perror("getrandom");
        return 1;
    }
    snprintf(password, sizeof password, "%016" PRIx64 "%016" PRIx64, secret[0], secret[1]);

    int status = QVKSign_createSelfSigned("", "", "", "Example", "", "Harbex samples", "", 3650, password, keyPath);
    if (status == QVKSIGN_OK) {
        status = QVKSign_sign(argv[1], argv[2], NULL, keyPath, password, NULL);
        remove(keyPath);
    }
    if (status != QVKSIGN_OK)
        fprintf(stderr, "%s was not signed: status %d\n", argv[1], status);
    return status != QVKSIGN_OK;
}
