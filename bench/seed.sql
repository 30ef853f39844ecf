-- Fills a database that the program has just created with the data the benchmark reads.
-- psql variables: stories (rows of the large backlog), save_stories (rows of the backlog whose
-- importances are saved). Beside the backlog, the large product has "Bench Sprint" (1,000 stories,
-- most of them done: the burn-down), "Bench Big Sprint" (up to 10,000 stories with two tasks each:
-- the sprint editor and the clone) and the empty "Bench Move Sprint" (the move into a sprint). Everything is generated on the server, so even 100,000 stories take
-- a few seconds. The program's own first rows (its login, "Default Product") stay as they are.
\set ON_ERROR_STOP 1
BEGIN;

-- 49 more logins: with the program's own login there are 50.
INSERT INTO login (login_username, login_realname, login_productowner, login_scrummaster,
                   login_developer, login_admin)
SELECT 'user' || g,
       (ARRAY['Anna','Bruno','Chiara','Dmitri','Elena','Farid','Greta','Hiroshi','Ines','Jonas'])[1 + g % 10]
         || ' ' ||
       (ARRAY['Novak','Okafor','Petersen','Quinn','Rossi','Silva','Tanaka','Ulrich','Varga','Weber'])[1 + (g * 7) % 10],
       CASE WHEN g % 17 = 0 THEN '1' ELSE '0' END,
       CASE WHEN g % 13 = 0 THEN '1' ELSE '0' END,
       CASE WHEN g % 4 <> 0 THEN '1' ELSE '0' END,
       '0'
FROM generate_series(1, 49) AS g;

INSERT INTO product (product_name, product_description, product_code_prefix) VALUES
  ('Bench Backlog', 'Customer portal: accounts, billing, reporting and the partner interface.', 'CP'),
  ('Bench Importances', 'Warehouse app: stock, picking, shipping and returns.', 'WH');

CREATE TEMP TABLE bench_product AS
SELECT product_id, product_name, CASE product_name WHEN 'Bench Backlog' THEN :stories ELSE :save_stories END AS stories
FROM product WHERE product_name IN ('Bench Backlog', 'Bench Importances');

-- 20 coloured tags per product: a paper colour of its own and dark or light ink to match.
INSERT INTO tag (tag_product_id, tag_name, tag_paper_color_str, tag_ink_color_str)
SELECT p.product_id,
       (ARRAY['backend','frontend','database','security','performance','ux','api','mobile','billing',
              'reporting','search','i18n','accessibility','infrastructure','tech-debt','bug','spike',
              'legal','analytics','onboarding'])[g],
       format('%s,%s,%s', (g * 53) % 256, (g * 97 + 40) % 256, (g * 151 + 80) % 256),
       CASE WHEN ((g * 53) % 256 + (g * 97 + 40) % 256 + (g * 151 + 80) % 256) > 380
            THEN '0,0,0' ELSE '255,255,255' END
FROM bench_product p CROSS JOIN generate_series(1, 20) AS g
ORDER BY p.product_id, g;

INSERT INTO milestone (milestone_product_id, milestone_name, milestone_description)
SELECT p.product_id, format('Release %s.%s', 1 + g / 4, g % 4), format('Everything that ships with release %s.%s.', 1 + g / 4, g % 4)
FROM bench_product p CROSS JOIN generate_series(0, 7) AS g
ORDER BY p.product_id, g;

INSERT INTO sprint (sprint_product_id, sprint_name, sprint_goal, sprint_wiki_page_url, sprint_state,
                    sprint_date_start, sprint_date_demo, sprint_man_days_available,
                    sprint_estimated_velocity, sprint_actual_velocity, sprint_focus_factor, sprint_notes)
SELECT product_id, 'Bench Sprint', 'Invoices can be paid online and reported on.', 'https://wiki.example.com/sprint-42',
       2, DATE '2024-03-04', DATE '2024-03-29', 60, 180, NULL, 0.7, 'Two developers on holiday in the second week.'
FROM bench_product WHERE product_name = 'Bench Backlog';

INSERT INTO sprint (sprint_product_id, sprint_name, sprint_goal, sprint_state, sprint_date_start, sprint_date_demo,
                    sprint_man_days_available, sprint_estimated_velocity)
SELECT product_id, name, 'Everything planned for the release.', 0, DATE '2024-04-01', DATE '2024-04-26', 80, NULL
FROM bench_product CROSS JOIN (VALUES ('Bench Big Sprint'), ('Bench Move Sprint')) AS v(name)
WHERE product_name = 'Bench Backlog';

CREATE TEMP TABLE bench_ids AS
SELECT p.product_id, p.stories,
       (SELECT min(tag_id) FROM tag WHERE tag_product_id = p.product_id) AS first_tag,
       (SELECT min(milestone_id) FROM milestone WHERE milestone_product_id = p.product_id) AS first_milestone,
       (SELECT min(login_id) FROM login) AS first_login,
       (SELECT sprint_id FROM sprint WHERE sprint_product_id = p.product_id AND sprint_name = 'Bench Sprint') AS sprint_id,
       (SELECT sprint_id FROM sprint WHERE sprint_product_id = p.product_id AND sprint_name = 'Bench Big Sprint') AS big_sprint_id
FROM bench_product p;

-- The stories of each backlog (in no sprint), then the 1,000 stories of the sprint, then those of the big sprint.
CREATE TEMP TABLE bench_rows AS
SELECT i.product_id, g AS n, i.first_tag, i.first_milestone, i.first_login, i.stories,
       NULL::integer AS sprint_id
FROM bench_ids i CROSS JOIN LATERAL generate_series(1, i.stories) AS g
UNION ALL
SELECT i.product_id, i.stories + g, i.first_tag, i.first_milestone, i.first_login, i.stories, i.sprint_id
FROM bench_ids i CROSS JOIN LATERAL generate_series(1, 1000) AS g
WHERE i.sprint_id IS NOT NULL
UNION ALL
SELECT i.product_id, i.stories + 1000 + g, i.first_tag, i.first_milestone, i.first_login, i.stories, i.big_sprint_id
FROM bench_ids i CROSS JOIN LATERAL generate_series(1, least(i.stories, 10000)) AS g
WHERE i.big_sprint_id IS NOT NULL;

INSERT INTO story (story_tag_ids, story_product_id, story_code, story_name, story_importance, story_points,
                   story_sum_of_task_hours_estimated, story_how_to_demo, story_notes, story_milestone_id,
                   story_created_login_id, story_assigned_login_id, story_sprint_id, story_planned,
                   story_state, story_date_done)
SELECT
  -- 0 to 3 different tags of the product.
  array_to_string(ARRAY(SELECT r.first_tag + (r.n * 3 + 7 * (k - 1)) % 20 FROM generate_series(1, r.n % 4) AS k), ','),
  r.product_id,
  r.n,
  format('As %s I want to %s %s so that %s',
    (ARRAY['a customer','an administrator','a sales manager','a support agent','a new user',
           'a partner','an accountant','a team lead'])[1 + r.n % 8],
    (ARRAY['export','filter','search','archive','share','print','import','review','approve','compare',
           'schedule','tag'])[1 + (r.n / 8) % 12],
    (ARRAY['my invoices','the order history','open support tickets','monthly reports','the price list',
           'user accounts','delivery addresses','payment methods','product reviews','the audit log',
           'contract documents','team calendars','stock levels','discount codes'])[1 + (r.n / 96) % 14],
    (ARRAY['I save time every week','nothing gets lost','I can answer customers at once',
           'the numbers are right at month end','I need no help from IT','mistakes are found early',
           'the team sees the same thing','I can work from my phone'])[1 + (r.n * 5) % 8]),
  -- Importances in an order of their own, unlike the ids.
  ((r.n::bigint * 7919) % (r.stories + 11001)) * 10.0 + 10,
  (ARRAY[NULL, 0.5, 1, 2, 3, 5, 8, 13, 20, 40]::double precision[])[1 + (r.n * 3) % 10],
  CASE WHEN r.sprint_id IS NULL THEN NULL ELSE 4 + (r.n % 12) * 2 END,
  format(E'1. Log in as %s.\n2. Open %s and choose "%s".\n3. Check that the result shows %s rows and the totals match.',
    (ARRAY['admin','demo','guest','partner'])[1 + r.n % 4],
    (ARRAY['Invoices','Orders','Reports','Tickets','Settings'])[1 + r.n % 5],
    (ARRAY['Export','Filter','Search','Archive','Share','Print'])[1 + r.n % 6],
    10 + r.n % 90),
  CASE WHEN r.n % 3 = 0 THEN ''
       ELSE left(repeat('Agreed with the customer in the review; the old screen stays until everyone has moved. ',
                        1 + r.n % 5), 60 + (r.n * 37) % 380) END,
  CASE WHEN r.n % 5 = 0 THEN NULL ELSE r.first_milestone + r.n % 8 END,
  r.first_login + (r.n * 7) % 50,
  CASE WHEN r.n % 4 = 0 THEN NULL ELSE r.first_login + (r.n * 11) % 50 END,
  r.sprint_id,
  CASE WHEN r.sprint_id IS NOT NULL AND r.n % 10 = 0 THEN '0' WHEN r.sprint_id IS NOT NULL THEN '1' ELSE NULL END,
  CASE WHEN r.sprint_id IS NULL THEN (CASE WHEN r.n % 50 = 0 THEN 1 ELSE 0 END)
       WHEN r.n % 8 = 0 THEN 1 ELSE 2 END,
  CASE WHEN r.sprint_id IS NOT NULL AND r.n % 8 <> 0 THEN DATE '2024-03-04' + (r.n * 13) % 24 END
FROM bench_rows r
ORDER BY r.product_id, r.n;

INSERT INTO storytag (storytag_tag_id, storytag_story_id)
SELECT t::integer, s.story_id
FROM story s CROSS JOIN LATERAL unnest(string_to_array(s.story_tag_ids, ',')) AS t
WHERE s.story_tag_ids <> '';

-- Two tasks for each story of the big sprint, for the clone to copy.
INSERT INTO task (task_importance, task_name, task_notes, task_hours_estimated, task_sprint_id, task_story_id,
                  task_created_login_id, task_assigned_login_id, task_state, task_date_closed)
SELECT 10 * k, (ARRAY['Write the code', 'Test and review'])[k], 'Pair with the story''s owner.', 2 + (s.story_id + k) % 7,
       s.story_sprint_id, s.story_id, s.story_created_login_id, s.story_assigned_login_id, 0, NULL
FROM story s JOIN sprint p ON p.sprint_id = s.story_sprint_id AND p.sprint_name = 'Bench Big Sprint'
CROSS JOIN generate_series(1, 2) AS k
ORDER BY s.story_id, k;

COMMIT;
VACUUM ANALYZE;
