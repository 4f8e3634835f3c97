#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace scores {

// A checked report on its way into the database.
struct TNewScore {
    int Type = 0;
    std::string Name;    // Windows-1252 bytes as the game sent them
    std::string Country; // the same
    int Score = 0;
    int64_t At = 0;      // unix seconds
    std::string Address; // who sent it
    std::string Nonce;   // the token's single-use part
    int64_t TokenExpires = 0;
};

enum class TStoreOutcome { Stored, TokenUsed };

enum class TPeriod { AllTime, Week, Today };

struct TTableQuery {
    int Type = 0;
    int64_t Since = INT64_MIN; // scores at or after this time (unix seconds) only
    std::string NameKey;       // SearchKey of the name searched for; empty for every name
    int Page = 1;              // 1-based
    int PageSize = 50;
};

struct TTableRow {
    int64_t Rank = 0; // 1 + the number of better scores in the same table and period
    std::string Name, Country;
    int Score = 0;
    int64_t At = 0;
};

struct TTablePage {
    int64_t Total = 0; // rows that match, over every page
    int Page = 1;      // the page shown (the query's, moved into range)
    int Pages = 1;
    std::vector<TTableRow> Rows;
};

// The database behind the server. One object serves every thread: writes come from the one
// writer thread only, reads from any number of request threads at once.
class ScoreStore {
public:
    virtual ~ScoreStore() = default;

    // The schema's version after opening; the server creates and migrates it itself.
    virtual int SchemaVersion() = 0;
    // The key that signs tokens, made by the first server to open the database and shared by
    // every server process on it.
    virtual std::string TokenSecret() = 0;
    // Stores the scores whose token is unused, in one transaction, and returns when it is
    // durable; throws when the transaction failed (then nothing of it is stored).
    virtual std::vector<TStoreOutcome> Commit(const std::vector<TNewScore>& scores) = 0;
    // Forgets used tokens that expired before the given time.
    virtual void ForgetTokensBefore(int64_t time) = 0;
    virtual TTablePage Table(const TTableQuery& query) = 0;
    // True when no other process writes to the database, so what this process read stays
    // true until it writes itself.
    virtual bool OnlyWriter() const = 0;
};

// "sqlite:PATH" or "postgresql://..." (also "postgres://..."); throws std::runtime_error
// with a reason when the address is neither or the database cannot be opened or migrated.
std::unique_ptr<ScoreStore> OpenStore(const std::string& url);

// Schema version this server builds; a database of a later version is refused.
inline constexpr int CurrentSchemaVersion = 1;

// Throws when a database's schema is newer than this server's: a later server migrated it.
void RefuseNewerSchema(int version);

// The page count and the page shown for a total, moved into range.
void Paginate(TTablePage& page, int wanted, int pageSize);
// Ranks for the rows of a page in table order. `better(score)` counts the scores above one;
// rows that follow each other in the whole table (`contiguous`, no search) need it only for
// the first row, since every row above a lower score then is better than it.
void AssignRanks(TTablePage& page, bool contiguous, int64_t offset,
                 const std::function<int64_t(int score)>& better);

} // namespace scores
