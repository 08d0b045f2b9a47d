// Test helper: saves forever until killed, so the test can SIGKILL it in the middle of a save.
// Every save writes counter, mirror and a blob whose length follows the counter; a reader that finds
// them disagreeing has seen a torn transaction. Writes one byte to standard output after its first
// save (so the test kills it only once it has saved something, however busy the machine), nothing
// else; exit codes only report setup faults.

#include "platform/store/SettingsStore.h"

#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 2)
        return 64;
    platform::SettingsStore::OpenResult result{};
    std::string message;
    auto store = platform::SettingsStore::open(argv[1], result, message);
    if (!store)
        return 2;
    bool announced = false;
    // Continue from the last saved value so the test can also see that earlier saves survived.
    for (int i = store->getInt("counter") + 1;; ++i) {
        store->setInt("counter", i);
        store->setInt("mirror", i);
        // Lengths vary so some saves spill into overflow pages and span several WAL frames.
        store->setString("blob", std::string(static_cast<std::size_t>(i) * 37 % 5000, 'x'));
        if (!store->save())
            return 3;
        if (!announced) {
            announced = true;
            if (write(STDOUT_FILENO, "s", 1) != 1)
                return 4;
        }
    }
}
