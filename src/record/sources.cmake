# record/: the service record, every download and upload kept per site in
# the data folder. Includes core/ and file/ only.
list(APPEND DOMAIN_SOURCES
  src/record/site_names.cpp
  src/record/snapshot_facts.cpp
)
list(APPEND LINK_SOURCES
  src/record/service_record.cpp
  src/record/record_scan.cpp
  src/record/edit_journal.cpp
)
